// Reading what a picture file is before it is decoded: its format, taken from the bytes
// and never from the file name, and the size of the picture that decoding would produce,
// read from the header with bounds checks on every read. Nothing here allocates a
// picture, so a header that claims a huge picture is found cheaply.
//
// The header checks also refuse inputs on which the library's decoders are known to go
// wrong (they trust fields that they do not check):
//   BMP, ICO, CUR  width or height of zero or below (a failed allocation is then read);
//   PCX            a line shorter than the picture width (reads past the line buffer),
//                  right or bottom edge before the left or top one;
//   PNM            a maximum sample value of 0, or one that wraps to 0 (division by zero);
//   TGA            a colour-mapped picture without a colour map, or the reverse;
//   JPEG           more scans than a picture needs (each scan costs a pass over the picture).
// The decoders for ANI, IFF and XPM trust their headers in ways a header check cannot
// cover (frame tables sized from the file, library assertions on malformed colour tables),
// so those formats are recognised only to be refused.
//
// Some inputs are handed to the decoder rewritten (decoderInput): a GIF is cut down to
// its first frame, marked as a single-picture GIF87a, so that the decoder neither decodes
// nor allocates the other frames, with its data ended by a terminator where the file is
// cut short inside it; a PNM gets a plain header with the same width, height
// and maximum, so that the decoder's header reading sees exactly what was checked here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Random access to the bytes of a picture.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Copies `count` bytes starting at `offset` into `out`. False when they are not all
    // there or cannot be read; `out` is then left in an unspecified state.
    virtual bool ReadAt(uint64_t offset, void* out, size_t count) = 0;
};

// The bytes of a buffer that the caller keeps alive.
class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const void* data, size_t size) : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}
    uint64_t Size() const override { return m_size; }
    bool ReadAt(uint64_t offset, void* out, size_t count) override;

private:
    const unsigned char* m_data;
    size_t m_size;
};

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp, Tiff, Pnm, Tga, Pcx, Ico, Cur, Ani, Iff, Xpm, Webp, Avif, Heic, Svg };

// "PNG", "JPEG", ...; "unknown" for Unknown.
const char* PictureFormatName(PictureFormat format);
// The name with its indefinite article, as it is read out: "a PNG", "an ICO".
std::string PictureFormatWithArticle(PictureFormat format);

enum class HeaderStatus {
    Ok,                // width and height are known; decoding may go ahead
    UnknownFormat,     // no format this program knows
    RefusedFormat,     // ANI, IFF or XPM
    Damaged,           // the format is known but the header is broken or unsafe to decode
};

// A piece of the bytes handed to the decoder: `length` bytes of the source from `offset`
// on, or, when `literal` is not empty, those bytes instead.
struct StreamPiece {
    uint64_t offset = 0;
    uint64_t length = 0;
    std::string literal;
};

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    HeaderStatus status = HeaderStatus::UnknownFormat;
    // The picture that decoding produces (for ICO and CUR the entry the decoder picks, for
    // GIF the first frame).
    int64_t width = 0;
    int64_t height = 0;
    // The largest side the decoder itself accepts (BMP and icons: 32767), or 0 for none.
    int64_t formatMaxSide = 0;
    // Bytes a pixel takes in its stored form (its samples times their bytes: 8 for 16-bit
    // RGBA), which the decoder reads and, for some formats, holds whole besides the
    // decoded picture; the decoding budget (picture_loading.h) is checked against it.
    int64_t decodingBytesPerPixel = 0;
    // JPEG: the number of scans up to the end of the picture.
    int jpegScans = 0;
    // GIF: the file ends inside the first frame's data (the decoder input then ends that
    // data where the file does).
    bool gifDataCutShort = false;
    // What is wrong, for Damaged: a lower-case phrase such as "the width is zero". For a
    // picture whose size can be read but whose data is too short to hold it (refused once
    // the size is found to be within the limits), the phrase saying so.
    std::string problem;
    bool dataCutShort = false;
    // For pictures stored without compression (binary PNM, uncompressed TGA): the bytes
    // of pixel data the picture needs and the ones the file holds after the header; 0
    // needed where that is not known from the header.
    uint64_t neededPixelBytes = 0;
    uint64_t presentPixelBytes = 0;
    // The bytes to hand to the decoder; empty for the source as it is.
    std::vector<StreamPiece> decoderInput;
};

// WebP, AVIF, HEIC and SVG headers are read by their own libraries (webp_decoding.h,
// heif_decoding.h, svg_decoding.h), which parse the file's structure but decode no pixels.

// Reads the format and picture size. Reads only what it needs, except for JPEG (the
// scans are counted to the end of the picture) and GIF (the first frame's data blocks are walked).
PictureHeader ReadPictureHeader(ByteSource& source);

// Total length of the decoder input described by `pieces`.
uint64_t DecoderInputLength(const std::vector<StreamPiece>& pieces);

// All the bytes of `source`, for the decoders that need them in memory. False when they
// cannot be read or there are more than `maxBytes`; throws std::bad_alloc.
bool ReadWholeSource(ByteSource& source, uint64_t maxBytes, std::vector<unsigned char>& bytes);
