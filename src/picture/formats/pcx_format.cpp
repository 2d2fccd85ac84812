/*
 * Recognises PCX files by their 128-byte header, then checks version, depth, edges and data length
 * before the library's PCX handler decodes them.
 */
#include "picture/formats/pcx_format.h"

#include "picture/handler_decoding.h"

namespace {

bool RecognisePcx(ByteReader& r)
{
    const unsigned char* p = r.Get(0, 128);
    return p && p[0] == 0x0A && p[1] <= 5 && p[2] <= 1;
}

PictureHeader ReadPcxHeader(ByteReader& r, PictureHeader h)
{
    const unsigned char* p = r.Get(0, 128);
    // Versions 0 to 4 pass recognition, so they are reported as damaged rather than left
    // unrecognised.
    if (p[1] < 5)
        return Damaged(h, "the version is older than 5");
    const int bitsPerPixel = p[3];
    const int planes = p[65];
    if (bitsPerPixel != 8 || (planes != 1 && planes != 3))
        return Damaged(h, "only 8-bit palette and 24-bit pictures are read");
    const uint32_t xMin = Le16(p + 4), yMin = Le16(p + 6), xMax = Le16(p + 8), yMax = Le16(p + 10);
    const uint32_t bytesPerLine = Le16(p + 66);
    if (xMax < xMin || yMax < yMin)
        return Damaged(h, "the right or bottom edge lies before the left or top edge");
    // Computed in 64 bits: xMin 0 and xMax 65535 give a width of 65536 without wrapping.
    const int64_t width = static_cast<int64_t>(xMax) - xMin + 1;
    const int64_t height = static_cast<int64_t>(yMax) - yMin + 1;
    if (bytesPerLine < width)
        return Damaged(h, "a line is shorter than the picture width");
    // One run of the encoding (two bytes) holds at most 63 bytes of the picture.
    const uint64_t pictureBytes = static_cast<uint64_t>(bytesPerLine) * planes * static_cast<uint64_t>(height);
    // For example, 100 bytes a line, 3 planes and 10 rows give 3000 bytes, which need at least 48
    // runs, or 96 bytes.
    const uint64_t leastData = (pictureBytes + 62) / 63 * 2;
    // Too little data is flagged as a problem, but the header is still sized, not marked damaged.
    if (!r.Has(128, leastData)) {
        h.dataCutShort = true;
        h.problem = "the picture data is cut short";
    }
    // Each plane gives one byte a pixel.
    h.decodingBytesPerPixel = planes;
    return Sized(h, width, height);
}

PictureLoadResult DecodePcx(const PictureToDecode& picture) { return DecodeWithImageHandler(picture, wxBITMAP_TYPE_PCX); }

constexpr PictureFileName kPcxFiles[] = {{"pcx", "image/vnd.zbrush.pcx"}};

} // namespace

extern const PictureFormatEntry kPcxFormat = {
    PictureFormat::Pcx, "PCX", "a", FormatUse::Read, FileNames(kPcxFiles),
    RecognisePcx, ReadPcxHeader, DecodePcx, nullptr,
};
