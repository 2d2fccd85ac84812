#include "picture/picture_input.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/huge_pages.h"
#include "common/shown_name.h"
#include "picture/byte_source.h"
#include "picture/format_recognition.h"
#include "picture/picture_check.h"
#include "picture/picture_header.h"

namespace {

// A file's name in double quotes, as messages name a file.
std::string Quoted(const std::string& name)
{
    return "\"" + ShownName(name) + "\"";
}

// The name of a picture as its messages call it.
wxString MessageName(const std::string& name)
{
    return wxString::FromUTF8(ShownName(name));
}

// Bytes read before the format is looked at: enough for every header's fixed fields.
constexpr size_t kRecognitionBytes = 1 << 16;

PictureOpening Refused(PictureLoadStatus status, std::string message)
{
    PictureOpening opening;
    opening.status = status;
    opening.error = std::move(message);
    return opening;
}

// Reads a picture's bytes from a file descriptor or a stream, at most
// kMaxPictureFileBytes, and stops early when the first bytes are of no picture format
// (what was read then goes to the loader, which names the problem) or when they are
// enough for the loader to refuse the picture as too large for `limits` (so that a
// refused picture is never read whole). The header read from the first bytes is kept for
// the loader when it holds for all the bytes read.
class PictureBytesReader {
public:
    PictureBytesReader(std::string name, const PictureLimits& limits, std::string& bytes)
        : m_name(std::move(name)), m_limits(limits), m_bytes(bytes)
    {
    }

    // Takes `count` more bytes from `from` (or the ones already in place at the end of
    // the buffer when `from` is null). False when reading must stop: the format is
    // unknown, or (with Problem() set) the cap is passed or the picture is too large.
    bool Take(const char* from, size_t count)
    {
        if (m_filled + count > kMaxPictureFileBytes)
            return TooLarge();
        if (from != nullptr)
            m_bytes.append(from, count);
        m_filled += count;
        if (!m_recognised && m_filled >= kRecognitionBytes)
            return Recognise();
        return true;
    }

    // The file's size is known before reading: refuse a file over the cap, once its first
    // bytes are known to be a picture's.
    bool CheckSize(uint64_t size) { return size <= kMaxPictureFileBytes || TooLarge(); }

    // The bytes read end here.
    void Finish() { m_bytes.resize(m_filled); }

    // The header of the bytes read, when the one read from the first bytes holds for them
    // all: they are all there was, or the header did not depend on where they end.
    std::optional<PictureHeader> Header() const
    {
        if (m_recognised && (m_filled == m_headerBytes || !m_header.dependsOnLength))
            return m_header;
        return std::nullopt;
    }

    size_t Filled() const { return m_filled; }
    bool Recognised() const { return m_recognised; }
    // Reading the first bytes: look at them now. A picture that the loader's checks find too
    // large from them alone is refused with the loader's message (more bytes can make a
    // header readable, never a picture smaller).
    bool Recognise()
    {
        m_recognised = true;
        MemoryByteSource first(m_bytes.data(), m_filled);
        m_header = ReadPictureHeader(first);
        m_headerBytes = m_filled;
        if (m_header.format == PictureFormat::Unknown)
            return false;
        const PictureLoadResult checked =
            CheckPictureHeader(m_header, m_filled, MessageName(m_name), m_limits);
        if (checked.status == PictureLoadStatus::TooLarge) {
            m_problem = checked.message.utf8_string();
            return false;
        }
        return true;
    }
    const std::string& Problem() const { return m_problem; }

private:
    bool TooLarge()
    {
        m_problem = Quoted(m_name) + " is larger than " + std::to_string(kMaxPictureFileBytes >> 30) +
                    " GiB, more than a picture is read.";
        return false;
    }

    const std::string m_name;
    const PictureLimits& m_limits;
    std::string& m_bytes;
    size_t m_filled = 0;
    bool m_recognised = false;
    PictureHeader m_header;
    size_t m_headerBytes = 0;
    std::string m_problem;
};

// Why `path` cannot be opened, told from what stat and lstat say of it.
PictureOpening MissingFile(const std::string& path, int error)
{
    struct stat link {};
    const bool isLink = !path.empty() && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (error == ELOOP)
        return Refused(PictureLoadStatus::NotAFile, Quoted(path) + " is a loop of symbolic links, not a picture file.");
    if (isLink && error == ENOENT)
        return Refused(PictureLoadStatus::NotFound,
                       Quoted(path) + " is a symbolic link to a file that does not exist.");
    if (error == ENOENT || error == ENOTDIR)
        return Refused(PictureLoadStatus::NotFound, Quoted(path) + " does not exist.");
    return Refused(PictureLoadStatus::Unreadable, Quoted(path) + " cannot be opened: " + std::strerror(error) + ".");
}

// Reads the file at `path` into `bytes`, and the header when it was read on the way; a
// refusal when it cannot be read.
PictureOpening ReadFile(const std::string& path, PictureFileKinds kinds, const PictureLimits& limits,
                        std::string& bytes, std::optional<PictureHeader>& header)
{
    struct stat info {};
    if (path.empty())
        return MissingFile(path, ENOENT);
    if (::stat(path.c_str(), &info) != 0)
        return MissingFile(path, errno);
    if (S_ISDIR(info.st_mode))
        return Refused(PictureLoadStatus::NotAFile, Quoted(path) + " is a folder, not a picture file.");
    if (kinds == PictureFileKinds::RegularOnly && !S_ISREG(info.st_mode))
        return Refused(PictureLoadStatus::NotAFile,
                       Quoted(path) + " is not a regular file (a device or a pipe), not a picture file.");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return MissingFile(path, errno);
    const bool known = ::fstat(fd, &info) == 0;
    PictureBytesReader reader(path, limits, bytes);
    // A file of known size is read straight into its place, once its first bytes show a
    // picture; anything else (a pipe, a device, a file that grows while it is read) in
    // pieces.
    const bool sized = known && S_ISREG(info.st_mode) && info.st_size > 0;
    char buffer[1 << 16];
    for (;;) {
        if (sized && reader.Recognised() && bytes.size() == reader.Filled() &&
            static_cast<uint64_t>(info.st_size) > reader.Filled()) {
            if (!reader.CheckSize(static_cast<uint64_t>(info.st_size)))
                break;
            const size_t size = static_cast<size_t>(info.st_size);
            bytes.reserve(size);
            AdviseHugePages(bytes.data(), size);
            bytes.resize(size);
        }
        const bool inPlace = reader.Filled() < bytes.size();
        char* const into = inPlace ? &bytes[reader.Filled()] : buffer;
        const size_t room = inPlace ? bytes.size() - reader.Filled() : sizeof buffer;
        const ssize_t got = ::read(fd, into, room);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Refused(PictureLoadStatus::Unreadable,
                           Quoted(path) + " cannot be read: " + std::strerror(error) + ".");
        }
        if (!reader.Take(inPlace ? nullptr : buffer, static_cast<size_t>(got)))
            break;
    }
    ::close(fd);
    if (!reader.Problem().empty())
        return Refused(PictureLoadStatus::TooLarge, reader.Problem());
    reader.Finish();
    header = reader.Header();
    PictureOpening read;
    read.status = PictureLoadStatus::Ok;
    return read;
}

PictureOpening ReadStream(std::istream& in, const PictureLimits& limits, std::string& bytes,
                          std::optional<PictureHeader>& header)
{
    PictureBytesReader reader("standard input", limits, bytes);
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (!reader.Take(buffer, static_cast<size_t>(in.gcount())))
            break;
    }
    if (!reader.Problem().empty())
        return Refused(PictureLoadStatus::TooLarge, reader.Problem());
    if (in.bad())
        return Refused(PictureLoadStatus::Unreadable, "Standard input cannot be read.");
    reader.Finish();
    header = reader.Header();
    PictureOpening read;
    read.status = PictureLoadStatus::Ok;
    return read;
}

// Opens the picture in `bytes`, whose header is `header` when it was read already.
PictureOpening OpenBytes(std::string bytes, const std::string& name, const PictureLimits& limits,
                         const std::optional<PictureHeader>& header)
{
    auto picture = std::make_unique<ArrivingPicture>(std::move(bytes), MessageName(name), limits,
                                                     header ? &*header : nullptr);
    if (!picture->Result().IsOk())
        return Refused(picture->Result().status, picture->Result().message.utf8_string());
    PictureOpening opening;
    opening.status = PictureLoadStatus::Ok;
    opening.picture = std::move(picture);
    return opening;
}

} // namespace

PictureOpening OpenPictureBytes(std::string bytes, const std::string& name, const PictureLimits& limits)
{
    return OpenBytes(std::move(bytes), name, limits, std::nullopt);
}

PictureOpening OpenPicture(const std::string& path, std::istream& standardInput, const PictureLimits& limits,
                           PictureFileKinds kinds)
{
    if (path != "-")
        return OpenPictureFile(path, limits, kinds);
    std::string bytes;
    std::optional<PictureHeader> header;
    PictureOpening read = ReadStream(standardInput, limits, bytes, header);
    if (read.status != PictureLoadStatus::Ok)
        return read;
    return OpenBytes(std::move(bytes), "standard input", limits, header);
}

PictureOpening OpenPictureFile(const std::string& path, const PictureLimits& limits, PictureFileKinds kinds)
{
    std::string bytes;
    std::optional<PictureHeader> header;
    PictureOpening read = ReadFile(path, kinds, limits, bytes, header);
    if (read.status != PictureLoadStatus::Ok)
        return read;
    return OpenBytes(std::move(bytes), path, limits, header);
}

PictureLoadResult FinishOpening(PictureOpening& opening)
{
    if (!opening.picture) {
        PictureLoadResult refused;
        refused.status = opening.status;
        refused.message = wxString::FromUTF8(opening.error);
        return refused;
    }
    opening.picture->Decode();
    PictureLoadResult result = opening.picture->Finish();
    opening.picture.reset();
    return result;
}

PictureLoadResult LoadPicture(const wxString& path, const PictureLimits& limits)
{
    PictureOpening opening = OpenPictureFile(path.utf8_string(), limits, PictureFileKinds::RegularOnly);
    return FinishOpening(opening);
}
