/*
 * Recognises ICO and CUR files by their six-byte directory (a zero first field, type 1 or 2, and a
 * nonzero entry count), then reads the header of the picture in the entry the decoder would
 * choose. That entry's data is read as a PNG when it starts with the PNG signature, and as a
 * bitmap header with a palette check otherwise. Decoding goes to the library's handlers.
 */
#include "picture/formats/icon_formats.h"

#include "picture/formats/dib_header.h"
#include "picture/formats/png_format.h"
#include "picture/handler_decoding.h"

namespace {

// The type of the icon directory (1 icon, 2 cursor) when the bytes start with one.
uint32_t DirectoryType(ByteReader& r)
{
    const unsigned char* d = r.Get(0, 6);
    if (!d)
        return 0;
    const uint32_t type = Le16(d + 2);
    return Le16(d) == 0 && (type == 1 || type == 2) && Le16(d + 4) > 0 ? type : 0;
}

bool RecogniseIco(ByteReader& r) { return DirectoryType(r) == 1; }
bool RecogniseCur(ByteReader& r) { return DirectoryType(r) == 2; }

// Picks the entry the decoder picks and reads the header of its picture.
PictureHeader ReadIconHeader(ByteReader& r, PictureHeader h)
{
    const uint32_t count = Le16(r.Get(0, 6) + 4);
    int widest = 0, mostColours = 0;
    uint64_t offset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = r.Get(6 + 16 * static_cast<uint64_t>(i), 16);
        if (!e)
            return Damaged(h, "the icon directory is cut short");
        // A zero width byte means 256, and a zero colour count ranks as 255, so such an entry
        // beats any counted palette.
        const int width = e[0] ? e[0] : 256;
        const int colours = e[2] ? e[2] : 255;
        // Both must hold, and ties go to later entries: after 48 px with 255 colours, a 256 px
        // entry with 16 colours does not win.
        if (width >= widest && colours >= mostColours) {
            widest = width;
            mostColours = colours;
            offset = Le32(e + 12);
        }
    }
    if (HasPngSignatureAt(r, offset))
        return ReadPngHeaderAt(r, h, offset);
    DibInfo dib;
    if (!r.Has(offset, 8) || !ReadDibInfo(r, offset, dib))
        return Damaged(h, "the picture of the icon is missing");
    if (PaletteTooShort(dib))
        return Damaged(h, "the palette is too short");
    return CheckDib(h, dib, true);
}

PictureLoadResult DecodeIco(const PictureToDecode& picture) { return DecodeWithImageHandler(picture, wxBITMAP_TYPE_ICO); }
PictureLoadResult DecodeCur(const PictureToDecode& picture) { return DecodeWithImageHandler(picture, wxBITMAP_TYPE_CUR); }

constexpr PictureFileName kIcoFiles[] = {{"ico", "image/vnd.microsoft.icon"}};
constexpr PictureFileName kCurFiles[] = {{"cur", "image/x-win-bitmap"}};

} // namespace

extern const PictureFormatEntry kIcoFormat = {
    PictureFormat::Ico, "ICO", "an", FormatUse::Read, FileNames(kIcoFiles),
    RecogniseIco, ReadIconHeader, DecodeIco, nullptr,
};

extern const PictureFormatEntry kCurFormat = {
    PictureFormat::Cur, "CUR", "a", FormatUse::Read, FileNames(kCurFiles),
    RecogniseCur, ReadIconHeader, DecodeCur, nullptr,
};
