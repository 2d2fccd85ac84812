/*
 * Recognises TGA by plausible values in its 18-byte header, since the format has no signature.
 * ReadTgaHeader takes the size from the same bytes, checks the colour map against the picture
 * type, and for uncompressed types also records where the pixel data starts and how many bytes it
 * needs. Decoding is left to the library's TGA handler.
 */
#include "picture/formats/tga_format.h"

#include "picture/handler_decoding.h"

namespace {

// The decoder accepts colour map types 0 and 1, the picture types it decodes and 8, 16, 24
// or 32 bits per pixel.
bool RecogniseTga(ByteReader& r)
{
    // Files shorter than the fixed 18-byte header are not taken.
    const unsigned char* p = r.Get(0, 18);
    if (!p)
        return false;
    const int colourMapType = p[1], imageType = p[2], bits = p[16];
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    return (colourMapType == 0 || colourMapType == 1) && knownType &&
           (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

PictureHeader ReadTgaHeader(ByteReader& r, PictureHeader h)
{
    const unsigned char* p = r.Get(0, 18);
    const int colourMapType = p[1], imageType = p[2];
    const uint32_t mapStart = Le16(p + 3), mapLength = Le16(p + 5);
    const int mapBits = p[7];
    // The stored width less the x origin at byte 8: a width of 640 with an origin of 40 gives 600.
    // An origin at or past the width leaves zero or less, refused below.
    const int64_t width = static_cast<int64_t>(Le16(p + 12)) - Le16(p + 8);
    const int64_t height = static_cast<int64_t>(Le16(p + 14)) - Le16(p + 10);
    const bool mappedImage = imageType == 1 || imageType == 9;
    if (mappedImage && colourMapType != 1)
        return Damaged(h, "a colour-mapped picture has no colour map");
    if (colourMapType == 1) {
        if (mapLength == 0)
            return Damaged(h, "the colour map is empty");
        if (mapStart != 0)
            return Damaged(h, "the colour map does not start at entry 0");
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return Damaged(h, "the colour map entries have an unknown size");
    }
    if (width <= 0 || height <= 0)
        return Damaged(h, "the width or height is zero or negative");
    // Depth in bytes, rounded up: 8, 16, 24 and 32 bits give 1, 2, 3 and 4.
    h.decodingBytesPerPixel = (p[16] + 7) / 8;
    if (imageType == 1 || imageType == 2 || imageType == 3) {
        // Uncompressed: the pixels follow the identification field and the colour map.
        h.pixelDataAt =
            18 + static_cast<uint64_t>(p[0]) + (colourMapType == 1 ? uint64_t{mapLength} * ((mapBits + 7) / 8) : 0);
        // 100 by 100 pixels of 24 bits need 30000 bytes.
        h.neededPixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * ((p[16] + 7) / 8);
    }
    return Sized(h, width, height);
}

PictureLoadResult DecodeTga(const PictureToDecode& picture) { return DecodeWithImageHandler(picture, wxBITMAP_TYPE_TGA); }

constexpr PictureFileName kTgaFiles[] = {{"tga", "image/x-tga"}};

} // namespace

extern const PictureFormatEntry kTgaFormat = {
    PictureFormat::Tga, "TGA", "a", FormatUse::Read, FileNames(kTgaFiles),
    RecogniseTga, ReadTgaHeader, DecodeTga, nullptr,
};
