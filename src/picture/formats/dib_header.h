// The device-independent bitmap header that BMP files and the bitmaps inside ICO and CUR
// files share, and its checks. The library's bitmap decoder trusts fields that it does not
// check: a width or height of zero or below (a failed allocation is then read), a palette
// shorter than a quarter of the colours the depth allows (read past its end), run-length
// compression (its decoding moves and writes outside the picture). Such bitmaps are
// refused here, or, for BMP files, handed over with the palette filled up (bmp_format.h).
#pragma once

#include <cstdint>

#include "picture/byte_reader.h"
#include "picture/picture_header.h"

// The largest side the library's bitmap and icon decoders take.
constexpr int64_t kDibMaxSide = 32767;

struct DibInfo {
    uint32_t headerSize = 0;
    int64_t width = 0, height = 0; // height as stored (negative: top-down)
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;          // colours in the palette (0: all that the depth allows)
};

// Reads the header at `offset` (its size field first). False when it is cut short.
bool ReadDibInfo(ByteReader& bytes, uint64_t offset, DibInfo& dib);

// The decoder keeps four entries per palette colour and looks pixels up without bounds:
// a palette of fewer than a quarter of the colours that the depth allows is read past.
bool PaletteTooShort(const DibInfo& dib);

// Checks the header and sizes `header` from it. Icons store twice the height (picture and
// mask): `icon` halves it.
PictureHeader CheckDib(PictureHeader header, const DibInfo& dib, bool icon);
