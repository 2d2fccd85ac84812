#include "picture/picture_input.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/huge_pages.h"
#include "picture/picture_header.h"
#include "picture/picture_loading.h"

namespace {

// The colour of masked pixels in a wxGTK bitmap converted back to an image.
constexpr unsigned char kBitmapMaskRed = 1;
constexpr unsigned char kBitmapMaskGreen = 2;
constexpr unsigned char kBitmapMaskBlue = 3;

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Bytes read before the format is looked at: enough for every header's fixed fields.
constexpr size_t kRecognitionBytes = 1 << 16;

// Reads a picture's bytes from a file descriptor or a stream, at most
// kMaxPictureFileBytes, and stops early when the first bytes are of no picture format
// (what was read then goes to the loader, which names the problem) or when they are
// enough for the loader to refuse the picture as too large (so that a refused picture is
// never read whole).
class PictureBytesReader {
public:
    // `name` is the reader's name for the file in its messages, `pictureName` the loader's.
    PictureBytesReader(std::string name, std::string pictureName, std::string& bytes)
        : m_name(std::move(name)), m_pictureName(std::move(pictureName)), m_bytes(bytes)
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

    size_t Filled() const { return m_filled; }
    bool Recognised() const { return m_recognised; }
    // Reading the first bytes: look at them now. A picture that the loader's checks find too
    // large from them alone is refused with the loader's message (more bytes can make a
    // header readable, never a picture smaller).
    bool Recognise()
    {
        m_recognised = true;
        MemoryByteSource first(m_bytes.data(), m_filled);
        if (ReadPictureHeader(first).format == PictureFormat::Unknown)
            return false;
        const PictureLoadResult checked =
            CheckPictureInMemory(m_bytes.data(), m_filled, wxString::FromUTF8(m_pictureName.c_str()));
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
        m_problem = "cannot read " + m_name + ": it is larger than " +
                    std::to_string(kMaxPictureFileBytes >> 30) + " GiB, more than a picture is read";
        return false;
    }

    const std::string m_name;
    const std::string m_pictureName;
    std::string& m_bytes;
    size_t m_filled = 0;
    bool m_recognised = false;
    std::string m_problem;
};

// Reads the file; returns the problem, or an empty string.
std::string ReadFile(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "cannot read " + Quoted(path) + ": " + std::strerror(errno);
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return "cannot read " + Quoted(path) + ": it is a directory, not a picture";
    }
    PictureBytesReader reader(Quoted(path), path, bytes);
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
            const std::string problem = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
            ::close(fd);
            return problem;
        }
        if (!reader.Take(inPlace ? nullptr : buffer, static_cast<size_t>(got)))
            break;
    }
    ::close(fd);
    if (!reader.Problem().empty())
        return reader.Problem();
    reader.Finish();
    return std::string();
}

std::string ReadStream(std::istream& in, std::string& bytes)
{
    PictureBytesReader reader("standard input", "standard input", bytes);
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (!reader.Take(buffer, static_cast<size_t>(in.gcount())))
            break;
    }
    if (!reader.Problem().empty())
        return reader.Problem();
    if (in.bad())
        return "cannot read standard input";
    reader.Finish();
    return std::string();
}

} // namespace

PictureOpening OpenPicture(const std::string& path, std::istream& standardInput)
{
    std::string bytes;
    const bool fromInput = path == "-";
    PictureOpening opening;
    opening.error = fromInput ? ReadStream(standardInput, bytes) : ReadFile(path, bytes);
    if (!opening.error.empty())
        return opening;
    // The engine's loader finds the format from the bytes, checks the picture's size before
    // decoding it, keeps the library's own messages quiet and names the problem in one line.
    const std::string name = fromInput ? std::string("standard input") : path;
    auto picture = std::make_unique<ArrivingPicture>(std::move(bytes), wxString::FromUTF8(name));
    if (!picture->Result().IsOk()) {
        opening.error = picture->Result().message.utf8_string();
        return opening;
    }
    if (!picture->Feed())
        MatchWindowBitmap(picture->Image());
    opening.picture = std::move(picture);
    return opening;
}

void MatchWindowBitmap(wxImage& image)
{
    if (!image.IsOk() || !image.HasMask())
        return;
    const unsigned char maskRed = image.GetMaskRed();
    const unsigned char maskGreen = image.GetMaskGreen();
    const unsigned char maskBlue = image.GetMaskBlue();
    unsigned char* pixel = image.GetData();
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < count; ++i, pixel += 3) {
        if (pixel[0] == maskRed && pixel[1] == maskGreen && pixel[2] == maskBlue) {
            pixel[0] = kBitmapMaskRed;
            pixel[1] = kBitmapMaskGreen;
            pixel[2] = kBitmapMaskBlue;
        }
    }
    image.SetMaskColour(kBitmapMaskRed, kBitmapMaskGreen, kBitmapMaskBlue);
}
