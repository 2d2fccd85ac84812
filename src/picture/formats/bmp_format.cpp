/*
 * Recognises BMP by its BM signature, checks the DIB header that icons share, and decodes through
 * the library's bitmap handler. When the palette is too short, the header reader builds the
 * decoder input from pieces: the first 54 bytes patched, the stored palette, black padding, then
 * the pixel data.
 */
#include "picture/formats/bmp_format.h"

#include <algorithm>
#include <string>
#include <vector>

#include "picture/formats/dib_header.h"
#include "picture/handler_decoding.h"

namespace {

bool RecogniseBmp(ByteReader& r) { return r.StartsWith("BM", 2); }

PictureHeader ReadBmpHeader(ByteReader& r, PictureHeader h)
{
    const unsigned char* fileHeader = r.Get(0, 14);
    if (!fileHeader)
        return Damaged(h, "the header is cut short");
    // The file header's pixel-data offset, bytes 10 to 13.
    const uint32_t dataOffset = Le32(fileHeader + 10);
    DibInfo dib;
    if (!ReadDibInfo(r, 14, dib))
        return Damaged(h, "the header is cut short");
    h = CheckDib(h, dib, false);
    if (h.status != HeaderStatus::Ok || !PaletteTooShort(dib))
        return h;
    // The padding writes the colour count at byte 46 and uses 4-byte entries, both of which belong
    // to a header of 40 bytes or more.
    if (dib.headerSize < 40)
        return Damaged(h, "the palette is too short");
    // Hand the decoder a full palette: the entries given, then black ones.
    const uint32_t fullColours = 1u << dib.bitsPerPixel;
    const uint64_t paletteAt = 14 + static_cast<uint64_t>(dib.headerSize);
    // The pixels start at the stored offset unless that lies inside the stored palette. For
    // example, 8 bits, 16 colours and a 40-byte header put the palette at 54, ending at 118.
    // fullColours is 256, so the new pixel offset is 54 + 1024 = 1078, and 240 black entries (960
    // bytes) are inserted.
    const uint64_t pixelsAt = std::max<uint64_t>(dataOffset, paletteAt + 4ull * dib.colours);
    if (!r.Has(paletteAt, 4ull * dib.colours) || pixelsAt > r.Size())
        return Damaged(h, "the palette is cut short");
    const unsigned char* head = r.Get(0, 54);
    if (!head)
        return Damaged(h, "the header is cut short");
    std::string header = Literal(head, 54);
    const uint64_t newPixelsAt = paletteAt + 4ull * fullColours;
    for (int i = 0; i < 4; ++i) {
        // Patches the little-endian pixel offset (bytes 10 to 13) and the colour count (bytes 46
        // to 49) in the copied header.
        header[10 + i] = static_cast<char>((newPixelsAt >> (8 * i)) & 0xFF);
        header[46 + i] = static_cast<char>((fullColours >> (8 * i)) & 0xFF);
    }
    std::vector<StreamPiece> pieces;
    AddLiteralPiece(pieces, header);
    // From byte 54: the rest of a header longer than 40 bytes, then the stored palette.
    AddSourcePiece(pieces, 54, paletteAt - 54 + 4ull * dib.colours);
    AddLiteralPiece(pieces, std::string(4 * (fullColours - dib.colours), '\0'));
    AddSourcePiece(pieces, pixelsAt, r.Size() - pixelsAt);
    h.decoderInput = std::move(pieces);
    return h;
}

PictureLoadResult DecodeBmp(const PictureToDecode& picture) { return DecodeWithImageHandler(picture, wxBITMAP_TYPE_BMP); }

constexpr PictureFileName kBmpFiles[] = {{"bmp", "image/bmp"}};

} // namespace

extern const PictureFormatEntry kBmpFormat = {
    PictureFormat::Bmp, "BMP", "a", FormatUse::Read, FileNames(kBmpFiles),
    RecogniseBmp, ReadBmpHeader, DecodeBmp, nullptr,
};
