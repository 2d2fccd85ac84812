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
#pragma once

#include <cstdint>

constexpr int64_t kMaxPicturePixels = 100000000;
// The most bytes of a picture's pixels in their stored form (see the limits above).
constexpr int64_t kMaxDecodingBytes = int64_t{512} << 20;
// The most bytes read from any file, pipe, device or standard input for one picture.
constexpr uint64_t kMaxPictureFileBytes = uint64_t{1} << 30;
constexpr int64_t kMaxPictureSide = 65535;
constexpr int kMaxJpegScans = 256;

struct PictureLimits {
    int64_t maxPixels = kMaxPicturePixels;
    int64_t maxSide = kMaxPictureSide;
    int maxJpegScans = kMaxJpegScans;
    int64_t maxDecodingBytes = kMaxDecodingBytes;
};

// The largest side allowed: the limits' own, or the format's largest side (0: none) when
// that is smaller.
int64_t LargestSide(int64_t formatMaxSide, const PictureLimits& limits);

// True when width x height is within the limits and the format's own largest side.
bool WithinLimits(int64_t width, int64_t height, int64_t formatMaxSide, const PictureLimits& limits);
