/*
 * Reads a DIB header's size, depth, compression and palette fields at a given offset, in the
 * 12-byte core layout or the longer layout. ReadDibInfo fills DibInfo, which PaletteTooShort and
 * CheckDib then judge before the library's decoder sees the bitmap.
 */
#include "picture/formats/dib_header.h"

#include <algorithm>

namespace {

constexpr uint32_t kBiRle8 = 1, kBiRle4 = 2;

} // namespace

bool ReadDibInfo(ByteReader& r, uint64_t offset, DibInfo& dib)
{
    const unsigned char* p = r.Get(offset, 12);
    if (!p)
        return false;
    dib.headerSize = Le32(p);
    // The 12-byte core header has 16-bit width and height and no compression or colour count.
    // Those two fields are left as they were (0 in a fresh DibInfo).
    if (dib.headerSize == 12) {
        dib.width = SignedLe16(p + 4);
        dib.height = SignedLe16(p + 6);
        const unsigned char* q = r.Get(offset + 10, 2);
        dib.bitsPerPixel = q ? Le16(q) : 0;
        return q != nullptr;
    }
    dib.width = SignedLe32(p + 4);
    dib.height = SignedLe32(p + 8);
    const unsigned char* q = r.Get(offset + 14, 20);
    if (!q)
        return false;
    dib.bitsPerPixel = Le16(q);
    dib.compression = Le32(q + 2);
    dib.colours = Le32(q + 18);
    return true;
}

bool PaletteTooShort(const DibInfo& dib)
{
    // For example, 8 bits with 16 colours gives 64 < 256, which is too short. 8 bits with 64
    // colours gives 256, which is not less, so it is enough. 0 colours means a full palette and
    // never counts as short.
    return dib.bitsPerPixel <= 8 && dib.colours > 0 && 4 * dib.colours < (1u << dib.bitsPerPixel);
}

PictureHeader CheckDib(PictureHeader h, const DibInfo& dib, bool icon)
{
    h.formatMaxSide = kDibMaxSide;
    // Icons are halved before the sign is taken: a top-down icon height of -64 gives -32, then a
    // size of 32.
    const int64_t height = icon ? dib.height / 2 : dib.height;
    if (dib.width <= 0)
        return Damaged(h, "the width is zero or negative");
    if (height == 0)
        return Damaged(h, "the height is zero");
    if (dib.headerSize != 12 && (dib.compression == kBiRle8 || dib.compression == kBiRle4))
        return Refused(h, "run-length compressed (RLE) bitmaps are not read");
    h.decodingBytesPerPixel = std::max<int64_t>(1, (dib.bitsPerPixel + 7) / 8);
    return Sized(h, dib.width, height < 0 ? -height : height);
}
