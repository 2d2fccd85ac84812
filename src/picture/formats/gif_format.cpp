/*
 * Recognises GIF by its signature, walks the blocks up to the first image descriptor, and records
 * a decoder input that rebuilds a one-frame GIF from literal pieces and ranges of the source. The
 * header reader also sets gifDataCutShort, which DecodeGif reads to choose between the
 * missing-data and broken-data warnings. DecodeGif hands that input to DecodeGifFrame and turns
 * its status and pixel counts into the result.
 */
#include "picture/formats/gif_format.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "picture/decoder_input.h"
#include "picture/formats/gif_frame.h"
#include "picture/picture_messages.h"

namespace {

bool RecogniseGif(ByteReader& r) { return r.StartsWith("GIF", 3); }

// Skips data sub-blocks from `pos` through the zero-length terminator. False when the
// file ends first.
bool SkipSubBlocks(ByteReader& r, uint64_t& pos)
{
    for (;;) {
        // U8 gives a negative value past the end, which ends the walk. A length is 0 to 255, so
        // pos moves by at most 256 per block.
        const int length = r.U8(pos);
        if (length < 0)
            return false;
        ++pos;
        if (length == 0)
            return true;
        pos += static_cast<uint64_t>(length);
    }
}

// Bit 7 says a table follows, and bits 0 to 2 give 2^(n+1) colours of 3 bytes each: flags 0x87
// give 3 << 8 = 768 bytes.
uint64_t ColourTableBytes(unsigned flags) { return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0; }

// Finds the first frame and rebuilds the file around it alone: header (as GIF87a),
// screen descriptor, global colour table, the frame's graphic control extension,
// descriptor, local colour table, code size and its whole data sub-blocks, terminator.
PictureHeader ReadGifHeader(ByteReader& r, PictureHeader h)
{
    const unsigned char* head = r.Get(0, 13);
    if (!head)
        return Damaged(h, "the header is cut short");
    if (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0)
        return Damaged(h, "the version is neither 87a nor 89a");
    const std::string screen = Literal(head + 6, 7);
    uint64_t pos = 13;
    const uint64_t globalTable = ColourTableBytes(head[10]);
    if (!r.Has(pos, globalTable))
        return Damaged(h, "the colour table is cut short");
    pos += globalTable;

    std::string control;
    for (;;) {
        // 0x21 starts an extension, 0x2C an image descriptor and 0x3B the trailer. The end of the
        // file, or a trailer before any descriptor, means there is no picture.
        const int type = r.U8(pos);
        if (type < 0 || type == 0x3B)
            return Damaged(h, "there is no picture in the file");
        ++pos;
        if (type == 0x21) {
            const int label = r.U8(pos);
            ++pos;
            if (label == 0xF9) {
                const unsigned char* p = r.Get(pos, 6);
                // Only a graphic control block of length 4 is kept, rewritten as its introducer,
                // its 4 data bytes and a terminator. When there are several before the descriptor,
                // the last one is kept.
                if (p && p[0] == 4)
                    control = "\x21\xF9\x04" + Literal(p + 1, 4) + std::string(1, '\0');
            }
            if (label < 0 || !SkipSubBlocks(r, pos))
                return Damaged(h, "an extension block is cut short");
            continue;
        }
        if (type != 0x2C)
            continue; // a stray byte between blocks is skipped
        const unsigned char* d = r.Get(pos, 9);
        if (!d)
            return Damaged(h, "the picture descriptor is cut short");
        const std::string descriptor = Literal(d, 9);
        const uint32_t width = Le16(d + 4);
        const uint32_t height = Le16(d + 6);
        const unsigned frameFlags = d[8];
        const uint64_t localTable = ColourTableBytes(frameFlags);
        pos += 9;
        if (width == 0 || height == 0)
            return Damaged(h, "the first picture has no width or height");
        if (!r.Has(pos, localTable))
            return Damaged(h, "the colour table is cut short");
        const uint64_t localTableAt = pos;
        pos += localTable;
        const int codeSize = r.U8(pos);
        if (codeSize < 0)
            return Damaged(h, "the picture data is missing");
        // The minimum LZW code size of GIF data lies between 2 and 8.
        if (codeSize < 2 || codeSize > 8)
            return Damaged(h, "the LZW code size is out of range");
        ++pos;
        // Whole sub-blocks, then what there is of a cut-short one.
        const uint64_t dataAt = pos;
        uint64_t partialAt = 0, partialLength = 0;
        bool endsInBlock = false;
        for (;;) {
            const int length = r.U8(pos);
            // A zero length is the terminator and a negative one is the end of the file; either
            // way pos is left on it.
            if (length <= 0)
                break;
            // The block runs past the end, so its remaining bytes are kept and given a new length
            // byte below. For example, a 200-byte block whose length byte is at 1000 in a
            // 1100-byte file keeps 99 bytes from 1001.
            if (!r.Has(pos + 1, static_cast<uint64_t>(length))) {
                endsInBlock = true;
                partialAt = pos + 1;
                partialLength = r.Size() - partialAt;
                break;
            }
            pos += 1 + static_cast<uint64_t>(length);
        }
        const uint64_t wholeEnd = pos;
        // The file ends inside the data: in a sub-block, or before the terminator.
        h.gifDataCutShort = endsInBlock || !r.Has(pos, 1);

        std::vector<StreamPiece> pieces;
        // The 7-byte screen descriptor is copied unchanged, so its global-table flag still matches
        // the table copied next.
        AddLiteralPiece(pieces, "GIF87a" + screen);
        AddSourcePiece(pieces, 13, globalTable);
        AddLiteralPiece(pieces, control);
        AddLiteralPiece(pieces, "\x2C" + descriptor);
        AddSourcePiece(pieces, localTableAt, localTable);
        AddLiteralPiece(pieces, std::string(1, static_cast<char>(codeSize)));
        AddSourcePiece(pieces, dataAt, wholeEnd - dataAt);
        if (partialLength > 0) {
            AddLiteralPiece(pieces, std::string(1, static_cast<char>(partialLength)));
            AddSourcePiece(pieces, partialAt, partialLength);
        }
        // wholeEnd stops before the source's own terminator, so this literal is the data's only
        // terminator, followed by the trailer.
        AddLiteralPiece(pieces, std::string("\0\x3B", 2));
        h.decoderInput = std::move(pieces);
        h.decodingBytesPerPixel = 1;
        return Sized(h, width, height);
    }
}

// The first frame, decoded by giflib, with a warning when part of it is missing.
PictureLoadResult DecodeGif(const PictureToDecode& picture)
{
    const PictureHeader& header = picture.header;
    PictureLoadResult result;
    result.format = header.format;
    try {
        // The rebuilt input reads its ranges from the source. A failed allocation here or during
        // decoding is caught below as out of memory.
        DecoderInput input(picture.source, header.decoderInput);
        GifFrame frame;
        switch (DecodeGifFrame(input, header.width, header.height, frame)) {
        case GifDecodeStatus::Broken: return DecodingFailed(picture.name, picture.format);
        case GifDecodeStatus::OutOfMemory: return OutOfMemory(picture.name, picture.format);
        case GifDecodeStatus::Ok: break;
        }
        result.image = frame.image;
        const uint64_t pixels = static_cast<uint64_t>(frame.pixels);
        const uint64_t decoded = static_cast<uint64_t>(frame.decodedPixels);
        // A shortfall is reported as missing data when the header saw the file end inside the
        // frame, and as broken data otherwise.
        if (decoded < pixels)
            result.warning = header.gifDataCutShort ? MissingDataWarning(picture.name, pixels, decoded)
                                                    : BrokenDataWarning(picture.name, pixels, decoded);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(picture.name, picture.format);
    }
    return result;
}

constexpr PictureFileName kGifFiles[] = {{"gif", "image/gif"}};

} // namespace

extern const PictureFormatEntry kGifFormat = {
    PictureFormat::Gif, "GIF", "a", FormatUse::Read, FileNames(kGifFiles),
    RecogniseGif, ReadGifHeader, DecodeGif, nullptr,
};
