/*
 * Sizes the first page of a TIFF from its first directory, then decodes it through the library's
 * TIFF handler once libtiff has checked it. ReadTiffHeader reads the header and walks the first
 * directory for width, height, sample fields and Orientation. When the orientation is not upright,
 * it rewrites the decoder input so that the handler reads that field as upright, while the size
 * keeps the real orientation. DecodeTiff runs CheckTiffData before the handler sees any bytes,
 * turns its verdict into a refusal or a failure, and adds a warning when fewer units decode than
 * are stored.
 */
#include "picture/formats/tiff_format.h"

#include <algorithm>
#include <limits>
#include <new>

#include "picture/exif_orientation.h"
#include "picture/formats/tiff_data.h"
#include "picture/handler_decoding.h"
#include "picture/picture_messages.h"
#include "picture/picture_orientation.h"

namespace {

bool RecogniseTiff(ByteReader& r)
{
    // The byte order mark is "II" (little-endian) or "MM" (big-endian); a source shorter than two
    // bytes is not recognised.
    const unsigned char* p = r.Get(0, 2);
    return p && ((p[0] == 'I' && p[1] == 'I') || (p[0] == 'M' && p[1] == 'M'));
}

// The size from the first directory's width and height fields, turned by its Orientation
// field, and the stored bytes of a pixel from its sample fields.
PictureHeader ReadTiffHeader(ByteReader& r, PictureHeader h)
{
    // A BigTIFF header needs 16 bytes and a classic one 8; the 8-byte read lets a short classic
    // file through, and the version 43 branch then checks Has(0, 16) itself.
    const unsigned char* p = r.Get(0, 16);
    if (!p)
        p = r.Get(0, 8);
    if (!p)
        return Damaged(h, "the header is cut short");
    const bool little = p[0] == 'I';
    // Only the first byte chooses the order, so a mark whose second byte differs, such as "IM", is
    // refused here.
    if (p[1] != p[0])
        return Damaged(h, "the byte order mark is broken");
    auto u16 = [little](const unsigned char* q) { return little ? Le16(q) : Be16(q); };
    auto u32 = [little](const unsigned char* q) { return little ? Le32(q) : Be32(q); };
    auto u64 = [little](const unsigned char* q) { return little ? Le64(q) : Be64(q); };
    const uint32_t version = u16(p + 2);
    bool big;
    uint64_t directory;
    // Version 42 is classic TIFF, with a 4-byte directory offset at byte 4. Version 43 is BigTIFF:
    // bytes 4 and 5 must give an offset size of 8, bytes 6 and 7 must be 0, and an 8-byte offset
    // follows at byte 8.
    if (version == 42) {
        big = false;
        directory = u32(p + 4);
    } else if (version == 43) {
        big = true;
        if (!r.Has(0, 16) || u16(p + 4) != 8 || u16(p + 6) != 0)
            return Damaged(h, "the header is broken");
        directory = u64(p + 8);
    } else {
        return Damaged(h, "the version is not 42");
    }

    // The directory opens with its entry count, 2 bytes in classic TIFF and 8 in BigTIFF; each
    // entry is 12 or 20 bytes.
    const unsigned char* countBytes = r.Get(directory, big ? 8 : 2);
    if (!countBytes)
        return Damaged(h, "the first directory is missing");
    const uint64_t count = big ? u64(countBytes) : u16(countBytes);
    const size_t entrySize = big ? 20 : 12;
    // With the count capped at 65535, count * entrySize stays far below overflow even for a
    // BigTIFF count read as 64 bits.
    if (count > 65535)
        return Damaged(h, "the first directory is too long");
    const uint64_t first = directory + (big ? 8 : 2);
    // For example, a classic directory at offset 8 with 10 entries starts its entries at 10 and
    // needs 120 bytes, up to offset 129.
    if (!r.Has(first, count * entrySize))
        return Damaged(h, "the first directory is cut short");

    int64_t size[2] = {-1, -1}; // width, height
    // What the decoder holds of a pixel before it makes RGBA of it: every sample at its
    // largest bit depth, rounded up to bytes.
    int64_t samples = 1;
    int64_t bits = 1;
    // The Orientation field and where its value lies.
    int orientation = kUpright;
    uint64_t orientationAt = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* e = r.Get(first + i * entrySize, entrySize);
        if (!e)
            return Damaged(h, "the first directory cannot be read");
        const uint32_t tag = u16(e);
        // Only SHORT (type 3) entries with 1 to 65535 values count; others leave the defaults of
        // 1. Values sit inside the entry when items * 2 fits its 4 (classic) or 8 (BigTIFF) value
        // bytes, and otherwise at the offset the entry holds. For example, a classic BitsPerSample
        // of 8,8,8 needs 6 bytes, more than 4, so it is read at u32(e + 8).
        if (tag == 277 || tag == 258) { // SamplesPerPixel, BitsPerSample (SHORT values)
            const uint64_t items = big ? u64(e + 4) : u32(e + 4);
            if (u16(e + 2) != 3 || items == 0 || items > 65535)
                continue;
            const size_t inline_ = big ? 8 : 4;
            const uint64_t at = items * 2 <= inline_ ? first + i * entrySize + (big ? 12 : 8)
                                                     : (big ? u64(e + 12) : u32(e + 8));
            const unsigned char* values = r.Get(at, static_cast<size_t>(items) * 2);
            if (!values)
                return Damaged(h, "a field of the first directory is cut short");
            if (tag == 277) {
                // Only the first value counts, and 0 is raised to 1.
                samples = std::max<int64_t>(1, u16(values));
            } else {
                // The largest depth listed is kept: 8,8,16 gives 16.
                for (uint64_t k = 0; k < items; ++k)
                    bits = std::max<int64_t>(bits, u16(values + 2 * k));
            }
            continue;
        }
        // Only the first Orientation entry is used. orientationAt holds where its 2-byte value
        // lies, for the rewrite below. It stays 0 until then, and no entry's value can lie at 0
        // because the header comes first.
        if (tag == kOrientationTag && orientationAt == 0) {
            orientationAt = first + i * entrySize + (big ? 12 : 8);
            orientation = OrientationOfEntry(u16(e + 2), big ? u64(e + 4) : u32(e + 4), u16(e + (big ? 12 : 8)));
            continue;
        }
        // Tags 256 and 257 are ImageWidth and ImageLength; size[tag - 256] puts the width in slot
        // 0 and the height in slot 1.
        if (tag != 256 && tag != 257)
            continue;
        const uint32_t type = u16(e + 2);
        const uint64_t items = big ? u64(e + 4) : u32(e + 4);
        const unsigned char* value = e + (big ? 12 : 8);
        // Exactly one value is taken, read from the entry's own value bytes.
        if (items != 1)
            return Damaged(h, "the width or height field holds several values");
        int64_t v;
        switch (type) {
        case 1: v = value[0]; break;                                          // BYTE
        case 6: v = static_cast<int8_t>(value[0]); break;                     // SBYTE
        case 3: v = u16(value); break;                                        // SHORT
        case 8: v = static_cast<int16_t>(u16(value)); break;                  // SSHORT
        case 4: v = u32(value); break;                                        // LONG
        case 9: v = static_cast<int32_t>(u32(value)); break;                  // SLONG
        // The 8-byte types exist only in BigTIFF. A value above the int64_t range becomes -1, so
        // the range check refuses it.
        case 16:                                                              // LONG8
        case 17:                                                              // SLONG8
            if (!big)
                return Damaged(h, "the width or height field has a wrong type");
            v = u64(value) > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? -1
                                                                                        : static_cast<int64_t>(u64(value));
            break;
        default: return Damaged(h, "the width or height field has a wrong type");
        }
        // Accepted sizes run from 1 to 4294967295.
        if (v <= 0 || v > 0xffffffffLL)
            return Damaged(h, "the width or height is zero or out of range");
        int64_t& slot = size[tag - 256];
        // A repeated tag that agrees with the first value is accepted; one that disagrees is
        // damaged.
        if (slot >= 0 && slot != v)
            return Damaged(h, "the width or height is given twice");
        slot = v;
    }
    if (size[0] < 0 || size[1] < 0)
        return Damaged(h, "the width or height is missing");
    // For example, 3 samples at 16 bits give 3 * 2 = 6 bytes, and 1 sample at 1 bit gives 1 byte.
    h.decodingBytesPerPixel = samples * ((bits + 7) / 8);
    if (orientation != kUpright) {
        // libtiff's RGBA reading, which the library's handler uses, carries out the mirrorings
        // of an orientation but not its turns; the handler is shown the picture as stored
        // (orientation 1) and the loader turns it.
        const unsigned char upright[2] = {static_cast<unsigned char>(little ? kUpright : 0),
                                          static_cast<unsigned char>(little ? 0 : kUpright)};
        // The handler reads the source up to the Orientation value, then two literal bytes holding
        // kUpright in the file's byte order (low byte first for "II", last for "MM"), then the
        // rest of the source from just after the value.
        AddSourcePiece(h.decoderInput, 0, orientationAt);
        AddLiteralPiece(h.decoderInput, Literal(upright, 2));
        AddSourcePiece(h.decoderInput, orientationAt + 2, StreamPiece::kToTheEnd);
    }
    // Turned gets the orientation read from the file, not the upright one written for the handler.
    return Turned(Sized(h, size[0], size[1]), orientation);
}

// The first page, decoded by the library's handler once libtiff has found it of a kind
// that the handler decodes, with some of its pixel data decodable (tiff_data.h).
PictureLoadResult DecodeTiff(const PictureToDecode& picture)
{
    TiffDataCheck data;
    // CheckTiffData decodes the whole page with small buffers. Only its failures to allocate are
    // caught here, and they become the out-of-memory result.
    try {
        data = CheckTiffData(picture.source);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(picture.name, picture.format);
    }
    if (data.status == TiffDataStatus::Unsupported)
        return FormatRefused(picture.name, picture.format, data.unsupported);
    // A page with no decodable unit fails, rather than loading as a picture the handler would fill
    // with black.
    if (data.status == TiffDataStatus::Unreadable || data.decodedUnits == 0)
        return DecodingFailed(picture.name, picture.format);
    PictureLoadResult result = DecodeWithImageHandler(picture, wxBITMAP_TYPE_TIFF);
    // The warning is given only when the handler produced an image, and cutShort picks its kind.
    // For example, 100 rows with 60 decoded in a file that ends early give
    // MissingDataWarning(name, 100, 60).
    if (result.image.IsOk() && data.decodedUnits < data.units)
        result.warning = data.cutShort ? MissingDataWarning(picture.name, data.units, data.decodedUnits)
                                       : BrokenDataWarning(picture.name, data.units, data.decodedUnits);
    return result;
}

// Both extensions give the same MIME type.
constexpr PictureFileName kTiffFiles[] = {{"tiff", "image/tiff"}, {"tif", "image/tiff"}};

} // namespace

// The entry joins recognition, header reading and decoding for reading only; the last member is
// left null.
extern const PictureFormatEntry kTiffFormat = {
    PictureFormat::Tiff, "TIFF", "a", FormatUse::Read, FileNames(kTiffFiles),
    RecogniseTiff, ReadTiffHeader, DecodeTiff, nullptr,
};
