#include "cli/picture_input.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/huge_pages.h"

namespace {

// The colour of masked pixels in a wxGTK bitmap converted back to an image.
constexpr unsigned char kBitmapMaskRed = 1;
constexpr unsigned char kBitmapMaskGreen = 2;
constexpr unsigned char kBitmapMaskBlue = 3;

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Reads the whole file; returns the problem, or an empty string.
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
    // A file of known size is read straight into its place; anything else (a pipe, a file
    // that grows while it is read) in pieces after it.
    size_t filled = 0;
    if (known && S_ISREG(info.st_mode) && info.st_size > 0) {
        const size_t size = static_cast<size_t>(info.st_size);
        bytes.reserve(size);
        AdviseHugePages(bytes.data(), size);
        bytes.resize(size);
    }
    char buffer[1 << 16];
    for (;;) {
        const bool inPlace = filled < bytes.size();
        char* const into = inPlace ? &bytes[filled] : buffer;
        const size_t room = inPlace ? bytes.size() - filled : sizeof buffer;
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
        if (inPlace) {
            filled += static_cast<size_t>(got);
        } else {
            bytes.append(buffer, static_cast<size_t>(got));
            filled = bytes.size();
        }
    }
    bytes.resize(filled);
    ::close(fd);
    return std::string();
}

std::string ReadStream(std::istream& in, std::string& bytes)
{
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (in.bad())
        return "cannot read standard input";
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
