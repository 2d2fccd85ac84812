// Reading back the PNG pictures the program writes: the signature, the size in the header,
// the pixels (libpng's simple reader) and the text chunks (read from the bytes themselves).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <png.h>

namespace krevo_test {

inline bool HasPngSignature(const std::string& bytes)
{
    return bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n", 8) == 0;
}

inline uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The width and height its IHDR chunk gives, or 0, 0.
struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};
inline PngSize HeaderSize(const std::string& bytes)
{
    if (!HasPngSignature(bytes) || bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0)
        return {};
    return {BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

// The keyword and text of every uncompressed iTXt and tEXt chunk.
inline std::multimap<std::string, std::string> PngTexts(const std::string& bytes)
{
    std::multimap<std::string, std::string> texts;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = BigEndian32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size())
            break;
        const std::string data = bytes.substr(at + 8, length);
        const size_t keyEnd = data.find('\0');
        if (type == "tEXt" && keyEnd != std::string::npos)
            texts.emplace(data.substr(0, keyEnd), data.substr(keyEnd + 1));
        if (type == "iTXt" && keyEnd != std::string::npos && keyEnd + 2 < data.size() && data[keyEnd + 1] == 0) {
            // keyword \0 compressed method language \0 translated keyword \0 text
            const size_t language = data.find('\0', keyEnd + 3);
            const size_t translated = language == std::string::npos ? language : data.find('\0', language + 1);
            if (translated != std::string::npos)
                texts.emplace(data.substr(0, keyEnd), data.substr(translated + 1));
        }
        at += 12 + length;
    }
    return texts;
}

// The picture as 8-bit RGB rows; empty when it cannot be decoded.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};
inline RgbPicture DecodePng(const std::string& bytes)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    RgbPicture picture;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return RgbPicture();
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

} // namespace krevo_test
