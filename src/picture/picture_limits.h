// The limits a picture is checked against before it is decoded, and why:
//   100 megapixels (kMaxPicturePixels). A 24-megapixel photo (6000 x 4000) and the
//   50-megapixel pictures of current cameras convert; a picture of 100 megapixels takes
//   about 300 MB decoded and, with the working copy and the text, stays within 1.5 GB,
//   which a desktop machine has. The library cannot hold more than about 715
//   megapixels in any case (its pixel buffer size is an int).
//   65535 pixels a side (kMaxPictureSide). The largest side that most formats can store;
//   a longer side would only come from a damaged or hostile header. BMP and icons are
//   read up to 32767 pixels a side, the library's own limit for them.
//   256 scans in a JPEG (kMaxJpegScans). Progressive photos use about 10; every scan
//   makes the decoder pass over the whole picture, so a small file with thousands of
//   empty scans would keep it busy for minutes.
//   512 MB of pixels in their stored form (kMaxDecodingBytes): width x height x the
//   stored bytes of a pixel from the header (8 for 16-bit RGBA). The file is held in
//   memory while it is decoded and some decoders hold the stored pixels whole besides the
//   decoded picture (TIFF's RGBA raster, TGA), so this keeps any accepted picture within
//   1.5 GB; it refuses 16-bit pictures of more than about 67 (RGBA) to 89 (RGB)
//   megapixels.
//   1 GB of memory and 12 s to draw (kMaxDrawingBytes, kMaxDrawingTime). What an SVG
//   document or a HEIF grid costs to draw cannot be told from its size: a small document
//   can repeat, blur or enlarge its content without end, and a grid can hold thousands of
//   tiles, each decoded on its own. They are drawn in a child process (child_drawing.h)
//   whose address space may grow by at most this much, and which is ended when it runs
//   longer. An SVG document is parsed there too, to read its size, under the same limits:
//   with the drawing, at most twice 12 s, within 30 s. 1 GB draws a 100-megapixel SVG
//   (its surface and its copy as a picture take 800 MB), and the parent meanwhile holds no
//   more than the file and the pixels that come back, within 1.5 GB in all.
#pragma once

#include <chrono>
#include <cstdint>

constexpr int64_t kMaxPicturePixels = 100000000;
// The most bytes of a picture's pixels in their stored form (see the limits above).
constexpr int64_t kMaxDecodingBytes = int64_t{512} << 20;
// The most bytes read from any file, pipe, device or standard input for one picture.
constexpr uint64_t kMaxPictureFileBytes = uint64_t{1} << 30;
constexpr int64_t kMaxPictureSide = 65535;
constexpr int kMaxJpegScans = 256;
constexpr int64_t kMaxDrawingBytes = int64_t{1} << 30;
constexpr std::chrono::milliseconds kMaxDrawingTime{12000};

struct PictureLimits {
    int64_t maxPixels = kMaxPicturePixels;
    int64_t maxSide = kMaxPictureSide;
    int maxJpegScans = kMaxJpegScans;
    int64_t maxDecodingBytes = kMaxDecodingBytes;
    // What drawing in a child process may take (see the limits above).
    int64_t maxDrawingBytes = kMaxDrawingBytes;
    std::chrono::milliseconds maxDrawingTime = kMaxDrawingTime;
};

// The largest side allowed: the limits' own, or the format's largest side (0: none) when
// that is smaller.
int64_t LargestSide(int64_t formatMaxSide, const PictureLimits& limits);

// True when width x height is within the limits and the format's own largest side.
bool WithinLimits(int64_t width, int64_t height, int64_t formatMaxSide, const PictureLimits& limits);
