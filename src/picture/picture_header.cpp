#include "picture/picture_header.h"

#include "picture/heif_decoding.h"
#include "picture/svg_decoding.h"
#include "picture/webp_decoding.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool MemoryByteSource::ReadAt(uint64_t offset, void* out, size_t count)
{
    if (offset > m_size || count > m_size - offset)
        return false;
    if (count > 0)
        std::memcpy(out, m_data + offset, count);
    return true;
}

const char* PictureFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Tiff: return "TIFF";
    case PictureFormat::Pnm: return "PNM";
    case PictureFormat::Tga: return "TGA";
    case PictureFormat::Pcx: return "PCX";
    case PictureFormat::Ico: return "ICO";
    case PictureFormat::Cur: return "CUR";
    case PictureFormat::Ani: return "ANI";
    case PictureFormat::Iff: return "IFF";
    case PictureFormat::Xpm: return "XPM";
    case PictureFormat::Webp: return "WebP";
    case PictureFormat::Avif: return "AVIF";
    case PictureFormat::Heic: return "HEIC";
    case PictureFormat::Svg: return "SVG";
    case PictureFormat::Unknown: break;
    }
    return "unknown";
}

std::string PictureFormatWithArticle(PictureFormat format)
{
    const bool vowelSound = format == PictureFormat::Ico || format == PictureFormat::Ani ||
                            format == PictureFormat::Iff || format == PictureFormat::Xpm ||
                            format == PictureFormat::Avif || format == PictureFormat::Svg ||
                            format == PictureFormat::Unknown;
    return std::string(vowelSound ? "an " : "a ") + PictureFormatName(format);
}

uint64_t DecoderInputLength(const std::vector<StreamPiece>& pieces)
{
    uint64_t total = 0;
    for (const StreamPiece& piece : pieces)
        total += piece.literal.empty() ? piece.length : piece.literal.size();
    return total;
}

bool ReadWholeSource(ByteSource& source, uint64_t maxBytes, std::vector<unsigned char>& bytes)
{
    const uint64_t size = source.Size();
    if (size > maxBytes || size > std::numeric_limits<size_t>::max())
        return false;
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || source.ReadAt(0, bytes.data(), bytes.size());
}

namespace {

// Bounds-checked reads through a window of the source, so that byte-by-byte walks (JPEG
// scans, GIF blocks) cost a memory access and not a read from the file.
class Reader {
public:
    explicit Reader(ByteSource& source) : m_source(source), m_size(source.Size()), m_window(kWindow) {}

    uint64_t Size() const { return m_size; }
    bool Has(uint64_t offset, uint64_t count) const { return offset <= m_size && count <= m_size - offset; }

    // `count` (at most the window size) bytes at `offset`, or nullptr when not all there.
    const unsigned char* Get(uint64_t offset, size_t count)
    {
        if (count > kWindow || !Has(offset, count))
            return nullptr;
        if (m_filled > 0 && offset >= m_start && offset - m_start + count <= m_filled)
            return m_window.data() + (offset - m_start);
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset));
        if (!m_source.ReadAt(offset, m_window.data(), length)) {
            m_filled = 0;
            return nullptr;
        }
        m_start = offset;
        m_filled = length;
        return m_window.data();
    }

    // The byte at `offset`, or -1 past the end.
    int U8(uint64_t offset)
    {
        const unsigned char* p = Get(offset, 1);
        return p ? *p : -1;
    }

    // The offset of the first 0xFF byte at or after `offset`, or Size() when there is none.
    uint64_t NextFF(uint64_t offset)
    {
        while (offset < m_size) {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset));
            const unsigned char* p = Get(offset, count);
            if (!p)
                return m_size;
            if (const void* found = std::memchr(p, 0xFF, count))
                return offset + static_cast<uint64_t>(static_cast<const unsigned char*>(found) - p);
            offset += count;
        }
        return m_size;
    }

private:
    static constexpr size_t kWindow = 64 * 1024;
    ByteSource& m_source;
    const uint64_t m_size;
    std::vector<unsigned char> m_window;
    uint64_t m_start = 0;
    size_t m_filled = 0;
};

uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint32_t Be32(const unsigned char* p) { return (Be16(p) << 16) | Be16(p + 2); }
uint64_t Le64(const unsigned char* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }
uint64_t Be64(const unsigned char* p) { return (static_cast<uint64_t>(Be32(p)) << 32) | Be32(p + 4); }
int32_t SignedLe32(const unsigned char* p) { return static_cast<int32_t>(Le32(p)); }
int16_t SignedLe16(const unsigned char* p) { return static_cast<int16_t>(Le16(p)); }

PictureHeader Damaged(PictureHeader header, const char* problem)
{
    header.status = HeaderStatus::Damaged;
    header.problem = problem;
    return header;
}

PictureHeader Sized(PictureHeader header, int64_t width, int64_t height)
{
    header.status = HeaderStatus::Ok;
    header.width = width;
    header.height = height;
    return header;
}

bool StartsWith(Reader& r, const char* magic, size_t length, uint64_t offset = 0)
{
    const unsigned char* p = r.Get(offset, length);
    return p && std::memcmp(p, magic, length) == 0;
}

// ---- PNG ----------------------------------------------------------------------------

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The IHDR chunk that must follow the signature at `offset`.
PictureHeader ReadPngAt(Reader& r, PictureHeader h, uint64_t offset)
{
    const unsigned char* p = r.Get(offset + 8, 18);
    if (!p)
        return Damaged(h, "the header is cut short");
    if (Be32(p) != 13 || std::memcmp(p + 4, "IHDR", 4) != 0)
        return Damaged(h, "the first chunk is not the picture header");
    const uint32_t width = Be32(p + 8);
    const uint32_t height = Be32(p + 12);
    if (width == 0 || height == 0)
        return Damaged(h, "the width or height is zero");
    if (width > 0x7fffffffu || height > 0x7fffffffu)
        return Damaged(h, "the width or height is out of range");
    // Samples by colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
    static const int kSamples[7] = {1, 1, 3, 1, 2, 1, 4};
    const int depth = p[16], colourType = p[17];
    h.decodingBytesPerPixel = kSamples[colourType < 7 ? colourType : 6] * (depth > 8 ? 2 : 1);
    return Sized(h, width, height);
}

// ---- JPEG ---------------------------------------------------------------------------

bool IsStartOfFrame(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers the way the decoder does (bytes before a marker are skipped), takes
// the size from the first frame header and counts the scans up to the end of picture.
PictureHeader ReadJpeg(Reader& r, PictureHeader h)
{
    uint64_t pos = 2;
    bool haveFrame = false;
    uint32_t width = 0, height = 0;
    int scans = 0;
    for (;;) {
        int c = r.U8(pos);
        if (c < 0)
            break;
        if (c != 0xFF) {
            ++pos;
            continue;
        }
        while ((c = r.U8(pos + 1)) == 0xFF)
            ++pos;
        if (c < 0)
            break;
        const int marker = c;
        pos += 2;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (marker == 0xD9)
            break;
        const unsigned char* lengthBytes = r.Get(pos, 2);
        if (!lengthBytes)
            break;
        const uint32_t length = Be16(lengthBytes);
        if (length < 2)
            break;
        if (IsStartOfFrame(marker) && !haveFrame) {
            const unsigned char* p = r.Get(pos + 2, 6);
            if (!p || length < 8)
                return Damaged(h, "the frame header is cut short");
            if (p[0] != 8) {
                h.status = HeaderStatus::RefusedFormat;
                h.problem = std::to_string(p[0]) + "-bit JPEG pictures are not supported, only 8-bit ones";
                return h;
            }
            height = Be16(p + 1);
            width = Be16(p + 3);
            h.decodingBytesPerPixel = std::max(1, static_cast<int>(p[5]));
            haveFrame = true;
        }
        pos += length;
        if (marker != 0xDA)
            continue;
        ++scans;
        // Entropy-coded data runs to the next marker other than a stuffed zero or a restart.
        for (;;) {
            pos = r.NextFF(pos);
            c = r.U8(pos);
            if (c < 0)
                break;
            const int next = r.U8(pos + 1);
            if (next < 0) {
                ++pos;
                break;
            }
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
                continue;
            }
            if (next == 0xFF) {
                ++pos;
                continue;
            }
            break;
        }
    }
    h.jpegScans = scans;
    if (!haveFrame)
        return Damaged(h, "there is no frame header");
    if (width == 0 || height == 0)
        return Damaged(h, "the width or height is zero");
    return Sized(h, width, height);
}

// ---- GIF ----------------------------------------------------------------------------

std::string Literal(const unsigned char* p, size_t length)
{
    return std::string(reinterpret_cast<const char*>(p), length);
}

void AddSourcePiece(std::vector<StreamPiece>& pieces, uint64_t offset, uint64_t length)
{
    if (length == 0)
        return;
    StreamPiece piece;
    piece.offset = offset;
    piece.length = length;
    pieces.push_back(piece);
}

void AddLiteralPiece(std::vector<StreamPiece>& pieces, std::string bytes)
{
    if (bytes.empty())
        return;
    StreamPiece piece;
    piece.literal = std::move(bytes);
    pieces.push_back(std::move(piece));
}

// Skips data sub-blocks from `pos` through the zero-length terminator. False when the
// file ends first.
bool SkipSubBlocks(Reader& r, uint64_t& pos)
{
    for (;;) {
        const int length = r.U8(pos);
        if (length < 0)
            return false;
        ++pos;
        if (length == 0)
            return true;
        pos += static_cast<uint64_t>(length);
    }
}

uint64_t ColourTableBytes(unsigned flags) { return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0; }

// Finds the first frame and rebuilds the file around it alone: header (as GIF87a),
// screen descriptor, global colour table, the frame's graphic control extension,
// descriptor, local colour table, code size and its whole data sub-blocks, terminator.
PictureHeader ReadGif(Reader& r, PictureHeader h)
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
        const int type = r.U8(pos);
        if (type < 0 || type == 0x3B)
            return Damaged(h, "there is no picture in the file");
        ++pos;
        if (type == 0x21) {
            const int label = r.U8(pos);
            ++pos;
            if (label == 0xF9) {
                const unsigned char* p = r.Get(pos, 6);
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
        if (codeSize < 2 || codeSize > 8)
            return Damaged(h, "the LZW code size is out of range");
        ++pos;
        // Whole sub-blocks, then what there is of a cut-short one.
        const uint64_t dataAt = pos;
        uint64_t partialAt = 0, partialLength = 0;
        bool endsInBlock = false;
        for (;;) {
            const int length = r.U8(pos);
            if (length <= 0)
                break;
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
        AddLiteralPiece(pieces, std::string("\0\x3B", 2));
        h.decoderInput = std::move(pieces);
        h.decodingBytesPerPixel = 1;
        return Sized(h, width, height);
    }
}

// ---- BMP and icons ------------------------------------------------------------------

constexpr int64_t kDibMaxSide = 32767;

// A device-independent bitmap header (its size field first). Icons store twice the height
// (picture and mask).
struct DibInfo {
    uint32_t headerSize = 0;
    int64_t width = 0, height = 0; // height as stored (negative: top-down)
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t colours = 0;          // colours in the palette (0: all that the depth allows)
};

bool ReadDibInfo(Reader& r, uint64_t offset, DibInfo& dib)
{
    const unsigned char* p = r.Get(offset, 12);
    if (!p)
        return false;
    dib.headerSize = Le32(p);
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

constexpr uint32_t kBiRle8 = 1, kBiRle4 = 2;

// The decoder keeps four entries per palette colour and looks pixels up without bounds:
// a palette of fewer than a quarter of the colours that the depth allows is read past.
bool PaletteTooShort(const DibInfo& dib)
{
    return dib.bitsPerPixel <= 8 && dib.colours > 0 && 4 * dib.colours < (1u << dib.bitsPerPixel);
}

PictureHeader CheckDib(PictureHeader h, const DibInfo& dib, bool icon)
{
    h.formatMaxSide = kDibMaxSide;
    const int64_t height = icon ? dib.height / 2 : dib.height;
    if (dib.width <= 0)
        return Damaged(h, "the width is zero or negative");
    if (height == 0)
        return Damaged(h, "the height is zero");
    if (dib.headerSize != 12 && (dib.compression == kBiRle8 || dib.compression == kBiRle4)) {
        // The decoder's run-length decoding moves and writes outside the picture.
        h.status = HeaderStatus::RefusedFormat;
        h.problem = "run-length compressed (RLE) bitmaps are not read";
        return h;
    }
    h.decodingBytesPerPixel = std::max<int64_t>(1, (dib.bitsPerPixel + 7) / 8);
    return Sized(h, dib.width, height < 0 ? -height : height);
}

PictureHeader ReadBmp(Reader& r, PictureHeader h)
{
    const unsigned char* fileHeader = r.Get(0, 14);
    if (!fileHeader)
        return Damaged(h, "the header is cut short");
    const uint32_t dataOffset = Le32(fileHeader + 10);
    DibInfo dib;
    if (!ReadDibInfo(r, 14, dib))
        return Damaged(h, "the header is cut short");
    h = CheckDib(h, dib, false);
    if (h.status != HeaderStatus::Ok || !PaletteTooShort(dib))
        return h;
    if (dib.headerSize < 40)
        return Damaged(h, "the palette is too short");
    // Hand the decoder a full palette: the entries given, then black ones.
    const uint32_t fullColours = 1u << dib.bitsPerPixel;
    const uint64_t paletteAt = 14 + static_cast<uint64_t>(dib.headerSize);
    const uint64_t pixelsAt = std::max<uint64_t>(dataOffset, paletteAt + 4ull * dib.colours);
    if (!r.Has(paletteAt, 4ull * dib.colours) || pixelsAt > r.Size())
        return Damaged(h, "the palette is cut short");
    const unsigned char* head = r.Get(0, 54);
    if (!head)
        return Damaged(h, "the header is cut short");
    std::string header = Literal(head, 54);
    const uint64_t newPixelsAt = paletteAt + 4ull * fullColours;
    for (int i = 0; i < 4; ++i) {
        header[10 + i] = static_cast<char>((newPixelsAt >> (8 * i)) & 0xFF);
        header[46 + i] = static_cast<char>((fullColours >> (8 * i)) & 0xFF);
    }
    std::vector<StreamPiece> pieces;
    AddLiteralPiece(pieces, header);
    AddSourcePiece(pieces, 54, paletteAt - 54 + 4ull * dib.colours);
    AddLiteralPiece(pieces, std::string(4 * (fullColours - dib.colours), '\0'));
    AddSourcePiece(pieces, pixelsAt, r.Size() - pixelsAt);
    h.decoderInput = std::move(pieces);
    return h;
}

// Picks the entry the decoder picks (the widest, then the most colours, later entries
// winning ties) and reads the header of its picture: an embedded PNG or a bitmap.
PictureHeader ReadIcon(Reader& r, PictureHeader h)
{
    const uint32_t count = Le16(r.Get(0, 6) + 4);
    int widest = 0, mostColours = 0;
    uint64_t offset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = r.Get(6 + 16 * static_cast<uint64_t>(i), 16);
        if (!e)
            return Damaged(h, "the icon directory is cut short");
        const int width = e[0] ? e[0] : 256;
        const int colours = e[2] ? e[2] : 255;
        if (width >= widest && colours >= mostColours) {
            widest = width;
            mostColours = colours;
            offset = Le32(e + 12);
        }
    }
    if (StartsWith(r, kPngSignature, 8, offset))
        return ReadPngAt(r, h, offset);
    DibInfo dib;
    if (!r.Has(offset, 8) || !ReadDibInfo(r, offset, dib))
        return Damaged(h, "the picture of the icon is missing");
    if (PaletteTooShort(dib))
        return Damaged(h, "the palette is too short");
    return CheckDib(h, dib, true);
}

// ---- TIFF ---------------------------------------------------------------------------

PictureHeader ReadTiff(Reader& r, PictureHeader h)
{
    const unsigned char* p = r.Get(0, 16);
    if (!p)
        p = r.Get(0, 8);
    if (!p)
        return Damaged(h, "the header is cut short");
    const bool little = p[0] == 'I';
    if (p[1] != p[0])
        return Damaged(h, "the byte order mark is broken");
    auto u16 = [little](const unsigned char* q) { return little ? Le16(q) : Be16(q); };
    auto u32 = [little](const unsigned char* q) { return little ? Le32(q) : Be32(q); };
    auto u64 = [little](const unsigned char* q) { return little ? Le64(q) : Be64(q); };
    const uint32_t version = u16(p + 2);
    bool big;
    uint64_t directory;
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

    const unsigned char* countBytes = r.Get(directory, big ? 8 : 2);
    if (!countBytes)
        return Damaged(h, "the first directory is missing");
    const uint64_t count = big ? u64(countBytes) : u16(countBytes);
    const size_t entrySize = big ? 20 : 12;
    if (count > 65535)
        return Damaged(h, "the first directory is too long");
    const uint64_t first = directory + (big ? 8 : 2);
    if (!r.Has(first, count * entrySize))
        return Damaged(h, "the first directory is cut short");

    int64_t size[2] = {-1, -1}; // width, height
    // What the decoder holds of a pixel before it makes RGBA of it: every sample at its
    // largest bit depth, rounded up to bytes.
    int64_t samples = 1;
    int64_t bits = 1;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* e = r.Get(first + i * entrySize, entrySize);
        if (!e)
            return Damaged(h, "the first directory cannot be read");
        const uint32_t tag = u16(e);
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
                samples = std::max<int64_t>(1, u16(values));
            } else {
                for (uint64_t k = 0; k < items; ++k)
                    bits = std::max<int64_t>(bits, u16(values + 2 * k));
            }
            continue;
        }
        if (tag != 256 && tag != 257)
            continue;
        const uint32_t type = u16(e + 2);
        const uint64_t items = big ? u64(e + 4) : u32(e + 4);
        const unsigned char* value = e + (big ? 12 : 8);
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
        case 16:                                                              // LONG8
        case 17:                                                              // SLONG8
            if (!big)
                return Damaged(h, "the width or height field has a wrong type");
            v = u64(value) > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? -1
                                                                                        : static_cast<int64_t>(u64(value));
            break;
        default: return Damaged(h, "the width or height field has a wrong type");
        }
        if (v <= 0 || v > 0xffffffffLL)
            return Damaged(h, "the width or height is zero or out of range");
        int64_t& slot = size[tag - 256];
        if (slot >= 0 && slot != v)
            return Damaged(h, "the width or height is given twice");
        slot = v;
    }
    if (size[0] < 0 || size[1] < 0)
        return Damaged(h, "the width or height is missing");
    h.decodingBytesPerPixel = samples * ((bits + 7) / 8);
    return Sized(h, size[0], size[1]);
}

// ---- PNM ----------------------------------------------------------------------------

bool IsPnmSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One decimal number of the header after white space and comments; false when there is
// none or it is above 2^31.
bool ReadPnmNumber(Reader& r, uint64_t& pos, int64_t& value)
{
    for (;;) {
        const int c = r.U8(pos);
        if (c == '#') {
            int d;
            while ((d = r.U8(pos)) >= 0 && d != '\n' && d != '\r')
                ++pos;
            continue;
        }
        if (!IsPnmSpace(c))
            break;
        ++pos;
    }
    int c = r.U8(pos);
    if (c < '0' || c > '9')
        return false;
    value = 0;
    while ((c = r.U8(pos)) >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        if (value > 0x80000000LL)
            return false;
        ++pos;
    }
    return true;
}

// Reads the header (white space and comments between the fields, one white space
// character before the samples) and hands the decoder a plain header with the same
// fields followed by the samples as they are.
PictureHeader ReadPnm(Reader& r, PictureHeader h)
{
    const int kind = r.U8(1);
    uint64_t pos = 2;
    int64_t width = 0, height = 0, maximum = 0;
    if (!ReadPnmNumber(r, pos, width) || !ReadPnmNumber(r, pos, height) || !ReadPnmNumber(r, pos, maximum))
        return Damaged(h, "the header is cut short or broken");
    if (width == 0 || height == 0)
        return Damaged(h, "the width or height is zero");
    if (maximum == 0 || maximum > 65535)
        return Damaged(h, "the largest sample value is not between 1 and 65535");
    const int after = r.U8(pos);
    if (after >= 0 && !IsPnmSpace(after))
        return Damaged(h, "the header is broken");
    const uint64_t samples = after >= 0 ? pos + 1 : pos;

    std::vector<StreamPiece> pieces;
    AddLiteralPiece(pieces, "P" + std::string(1, static_cast<char>(kind)) + "\n" + std::to_string(width) + " " +
                                std::to_string(height) + "\n" + std::to_string(maximum) + "\n");
    AddSourcePiece(pieces, samples, r.Size() - samples);
    h.decoderInput = std::move(pieces);
    h.decodingBytesPerPixel = (kind == '3' || kind == '6' ? 3 : 1) * (maximum > 255 ? 2 : 1);
    if (kind == '5' || kind == '6') {
        const uint64_t sampleBytes = maximum > 255 ? 2 : 1;
        h.neededPixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (kind == '6' ? 3 : 1) *
                             sampleBytes;
        h.presentPixelBytes = r.Size() > samples ? r.Size() - samples : 0;
    }
    return Sized(h, width, height);
}

// ---- PCX ----------------------------------------------------------------------------

bool LooksLikePcx(Reader& r)
{
    const unsigned char* p = r.Get(0, 128);
    return p && p[0] == 0x0A && p[1] <= 5 && p[2] <= 1;
}

PictureHeader ReadPcx(Reader& r, PictureHeader h)
{
    const unsigned char* p = r.Get(0, 128);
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
    const int64_t width = static_cast<int64_t>(xMax) - xMin + 1;
    const int64_t height = static_cast<int64_t>(yMax) - yMin + 1;
    if (bytesPerLine < width)
        return Damaged(h, "a line is shorter than the picture width");
    // One run of the encoding (two bytes) holds at most 63 bytes of the picture. A file too
    // short for the picture would have the decoder read on past its end one byte at a
    // time for every missing byte, which takes minutes for a large picture.
    const uint64_t pictureBytes = static_cast<uint64_t>(bytesPerLine) * planes * static_cast<uint64_t>(height);
    const uint64_t leastData = (pictureBytes + 62) / 63 * 2;
    if (r.Size() < 128 || r.Size() - 128 < leastData) {
        h.dataCutShort = true;
        h.problem = "the picture data is cut short";
    }
    h.decodingBytesPerPixel = planes;
    return Sized(h, width, height);
}

// ---- TGA ----------------------------------------------------------------------------

// TGA has no signature: the decoder accepts colour map types 0 and 1, the image types it
// decodes and 8, 16, 24 or 32 bits per pixel.
bool LooksLikeTga(Reader& r)
{
    const unsigned char* p = r.Get(0, 18);
    if (!p)
        return false;
    const int colourMapType = p[1], imageType = p[2], bits = p[16];
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    return (colourMapType == 0 || colourMapType == 1) && knownType &&
           (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

PictureHeader ReadTga(Reader& r, PictureHeader h)
{
    const unsigned char* p = r.Get(0, 18);
    const int colourMapType = p[1], imageType = p[2];
    const uint32_t mapStart = Le16(p + 3), mapLength = Le16(p + 5);
    const int mapBits = p[7];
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
    h.decodingBytesPerPixel = (p[16] + 7) / 8;
    if (imageType == 1 || imageType == 2 || imageType == 3) {
        // Uncompressed: the pixels follow the identification field and the colour map.
        const uint64_t pixelsAt =
            18 + static_cast<uint64_t>(p[0]) + (colourMapType == 1 ? uint64_t{mapLength} * ((mapBits + 7) / 8) : 0);
        h.neededPixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * ((p[16] + 7) / 8);
        h.presentPixelBytes = r.Size() > pixelsAt ? r.Size() - pixelsAt : 0;
    }
    return Sized(h, width, height);
}

// ---- AVIF, HEIC -----------------------------------------------------------------------

// The format named by the brands of the ISO base media file's leading "ftyp" box:
// AVIF for avif or avis, HEIC for the HEVC brands or a bare mif1/msf1 (a HEIF file of
// no stated coding), Unknown when the file does not start with such a box.
PictureFormat HeifBrandFormat(Reader& r)
{
    const unsigned char* p = r.Get(0, 16);
    if (!p || std::memcmp(p + 4, "ftyp", 4) != 0)
        return PictureFormat::Unknown;
    const uint64_t boxSize = std::min<uint64_t>(Be32(p), std::min<uint64_t>(r.Size(), 4096));
    auto brandFormat = [](const unsigned char* brand) {
        static const char* const kAvif[] = {"avif", "avis"};
        static const char* const kHeic[] = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
        for (const char* b : kAvif)
            if (std::memcmp(brand, b, 4) == 0)
                return PictureFormat::Avif;
        for (const char* b : kHeic)
            if (std::memcmp(brand, b, 4) == 0)
                return PictureFormat::Heic;
        return PictureFormat::Unknown;
    };
    const PictureFormat major = brandFormat(p + 8);
    if (major != PictureFormat::Unknown)
        return major;
    bool heif = std::memcmp(p + 8, "mif1", 4) == 0 || std::memcmp(p + 8, "msf1", 4) == 0;
    for (uint64_t offset = 16; offset + 4 <= boxSize; offset += 4) {
        const unsigned char* brand = r.Get(offset, 4);
        if (!brand)
            break;
        const PictureFormat compatible = brandFormat(brand);
        if (compatible != PictureFormat::Unknown)
            return compatible;
        heif = heif || std::memcmp(brand, "mif1", 4) == 0 || std::memcmp(brand, "msf1", 4) == 0;
    }
    return heif ? PictureFormat::Heic : PictureFormat::Unknown;
}

// ---- SVG ------------------------------------------------------------------------------

// True when the first 4 KiB are text that opens an <svg> element, after an optional byte
// order mark, white space, XML declaration, comments and document type declaration.
bool LooksLikeSvg(Reader& r)
{
    const size_t length = static_cast<size_t>(std::min<uint64_t>(r.Size(), 4096));
    const unsigned char* p = r.Get(0, length);
    if (!p)
        return false;
    const std::string text(reinterpret_cast<const char*>(p), length);
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    auto skipTo = [&](const char* end) {
        const size_t found = text.find(end, pos);
        pos = found == std::string::npos ? std::string::npos : found + std::strlen(end);
        return pos != std::string::npos;
    };
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else if (text.compare(pos, 5, "<?xml") == 0) {
            if (!skipTo("?>"))
                return false;
        } else if (text.compare(pos, 4, "<!--") == 0) {
            if (!skipTo("-->"))
                return false;
        } else if (text.compare(pos, 9, "<!DOCTYPE") == 0) {
            // The declaration may hold an internal subset in brackets (entity definitions).
            const size_t bracket = text.find('[', pos);
            const size_t close = text.find('>', pos);
            if (bracket != std::string::npos && bracket < close) {
                pos = bracket;
                if (!skipTo("]"))
                    return false;
            }
            if (!skipTo(">"))
                return false;
        } else {
            if (text.compare(pos, 4, "<svg") != 0 || pos + 4 >= text.size())
                return false;
            const char after = text[pos + 4];
            return after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '>' || after == '/';
        }
    }
    return false;
}

} // namespace

PictureHeader ReadPictureHeader(ByteSource& source)
{
    Reader r(source);
    PictureHeader h;
    const unsigned char* start = r.Get(0, 2);
    if (!start)
        return h;
    const unsigned char p[2] = {start[0], start[1]};

    auto as = [&h](PictureFormat format) {
        h.format = format;
        return h;
    };

    if (StartsWith(r, kPngSignature, 8))
        return ReadPngAt(r, as(PictureFormat::Png), 0);
    if (p[0] == 0xFF && p[1] == 0xD8)
        return ReadJpeg(r, as(PictureFormat::Jpeg));
    if (StartsWith(r, "GIF", 3))
        return ReadGif(r, as(PictureFormat::Gif));
    if (p[0] == 'B' && p[1] == 'M')
        return ReadBmp(r, as(PictureFormat::Bmp));
    if ((p[0] == 'I' && p[1] == 'I') || (p[0] == 'M' && p[1] == 'M'))
        return ReadTiff(r, as(PictureFormat::Tiff));
    if (const unsigned char* d = r.Get(0, 6)) {
        const uint32_t type = Le16(d + 2);
        if (Le16(d) == 0 && (type == 1 || type == 2) && Le16(d + 4) > 0)
            return ReadIcon(r, as(type == 1 ? PictureFormat::Ico : PictureFormat::Cur));
    }
    if (StartsWith(r, "RIFF", 4) && StartsWith(r, "ACON", 4, 8)) {
        h = as(PictureFormat::Ani);
        h.status = HeaderStatus::RefusedFormat;
        return h;
    }
    if (StartsWith(r, "RIFF", 4) && StartsWith(r, "WEBP", 4, 8))
        return ReadWebpHeader(source, as(PictureFormat::Webp));
    const PictureFormat heif = HeifBrandFormat(r);
    if (heif != PictureFormat::Unknown)
        return ReadHeifHeader(source, as(heif));
    if (StartsWith(r, "FORM", 4) && StartsWith(r, "ILBM", 4, 8)) {
        h = as(PictureFormat::Iff);
        h.status = HeaderStatus::RefusedFormat;
        return h;
    }
    if (StartsWith(r, "/* XPM */", 9)) {
        h = as(PictureFormat::Xpm);
        h.status = HeaderStatus::RefusedFormat;
        return h;
    }
    if (p[0] == 'P' && p[1] >= '1' && p[1] <= '7') {
        h = as(PictureFormat::Pnm);
        if (p[1] == '2' || p[1] == '3' || p[1] == '5' || p[1] == '6')
            return ReadPnm(r, h);
        h.status = HeaderStatus::RefusedFormat;
        h.problem = p[1] == '7' ? "PAM (P7) pictures are not read" : "black-and-white PBM pictures (P1, P4) are not read";
        return h;
    }
    if (LooksLikeSvg(r))
        return ReadSvgHeader(source, as(PictureFormat::Svg));
    if (LooksLikePcx(r))
        return ReadPcx(r, as(PictureFormat::Pcx));
    if (LooksLikeTga(r))
        return ReadTga(r, as(PictureFormat::Tga));
    return h;
}
