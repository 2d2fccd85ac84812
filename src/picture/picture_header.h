// What a picture file is before it is decoded: its format and the size of the picture
// that decoding would produce, read from the header with bounds checks on every read
// (format_recognition.h reads it; each format's file in formats/ reads its own header).
// Nothing here allocates a picture, so a header that claims a huge picture is found
// cheaply.
//
// The header checks also refuse inputs on which the library's decoders are known to go
// wrong (they trust fields that they do not check); each format's file says which.
// Some inputs are handed to the decoder rewritten (decoderInput): a GIF cut down to its
// first frame, a PNM with a plain header, a bitmap with its short palette filled up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture_format.h"

enum class HeaderStatus {
    Ok,                 // width and height are known; decoding may go ahead
    UnknownFormat,      // no format this program knows
    RefusedFormat,      // a format, or a kind of picture in it, that is not read
    Damaged,            // the format is known but the header is broken or unsafe to decode
    BeyondLibraryLimit, // the library that decodes the format refuses it at one of its limits
    // Reading the header in a child process (child_drawing.h) went past the default
    // drawing limits (picture_limits.h), or the reading was stopped meanwhile.
    OverDrawingMemory,
    OverDrawingTime,
    Stopped,
};

// A piece of the bytes handed to the decoder: `length` bytes of the source from `offset`
// on (kToTheEnd: all that follow), or, when `literal` is not empty, those bytes instead.
struct StreamPiece {
    static constexpr uint64_t kToTheEnd = UINT64_MAX;
    uint64_t offset = 0;
    uint64_t length = 0;
    std::string literal;
};

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    HeaderStatus status = HeaderStatus::UnknownFormat;
    // The picture that decoding produces (for ICO and CUR the entry the decoder picks, for
    // GIF the first frame), as it is shown: turned by `orientation`, so that for
    // orientations 5 to 8 the stored picture is `height` pixels wide.
    int64_t width = 0;
    int64_t height = 0;
    // How the decoded pixels are turned to show the picture (picture_orientation.h): the
    // Orientation field of a JPEG's, PNG's or WebP's EXIF data or of a TIFF's directory.
    // The format's decoder gives the stored pixels, which the loader then turns; HEIF
    // pictures are turned by libheif as the file says, and keep 1 here.
    int orientation = 1;
    // The largest side the decoder itself accepts (BMP and icons: 32767), or 0 for none.
    int64_t formatMaxSide = 0;
    // Bytes a pixel takes in its stored form (its samples times their bytes: 8 for 16-bit
    // RGBA), which the decoder reads and, for some formats, holds whole besides the
    // decoded picture; the decoding budget (picture_limits.h) is checked against it.
    int64_t decodingBytesPerPixel = 0;
    // JPEG: the number of scans up to the end of the picture, and whether the bytes end
    // before its end-of-picture marker (the data may then be cut short).
    int jpegScans = 0;
    bool jpegEndMissing = false;
    // GIF: the file ends inside the first frame's data (the decoder input then ends that
    // data where the file does).
    bool gifDataCutShort = false;
    // What is wrong, for Damaged and RefusedFormat: a lower-case phrase such as "the width
    // is zero" (empty for a format that is not read at all); for BeyondLibraryLimit, the
    // limit as the library words it. For a picture whose size can
    // be read but whose data is too short to hold it (refused once the size is found to be
    // within the limits), the phrase saying so.
    std::string problem;
    bool dataCutShort = false;
    // For pictures stored without compression (binary PNM, uncompressed TGA): the bytes
    // of pixel data the picture needs (0 where that is not known from the header) and
    // where in the file they start; the file may hold fewer.
    uint64_t neededPixelBytes = 0;
    uint64_t pixelDataAt = 0;
    // The bytes to hand to the decoder; empty for the source as it is.
    std::vector<StreamPiece> decoderInput;
    // Reading the header looked at where the bytes end, so a longer file that starts with
    // the same bytes may have another header (byte_reader.h).
    bool dependsOnLength = true;
};

// The pixel data bytes that a file of `fileSize` bytes holds after pixelDataAt.
uint64_t PresentPixelBytes(const PictureHeader& header, uint64_t fileSize);

// The steps of the header readers: the header marked as damaged with `problem`, as
// refused with `problem`, or as read with the picture's size.
PictureHeader Damaged(PictureHeader header, const char* problem);
PictureHeader Refused(PictureHeader header, std::string problem);
PictureHeader Sized(PictureHeader header, int64_t width, int64_t height);
// A header read as Ok, for a picture stored in `orientation`: its size becomes the shown
// one. Any other header is given back as it is.
PictureHeader Turned(PictureHeader header, int orientation);

// Adds the `length` bytes of the source from `offset` on (none when `length` is 0), or
// literal bytes (none when empty), to the decoder input being built.
void AddSourcePiece(std::vector<StreamPiece>& pieces, uint64_t offset, uint64_t length);
void AddLiteralPiece(std::vector<StreamPiece>& pieces, std::string bytes);
// `length` bytes at `p` as a literal piece's bytes.
std::string Literal(const unsigned char* p, size_t length);
