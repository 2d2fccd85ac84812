// Loading a picture from its bytes, for the one entry point (picture_input.h): the
// format is found from the bytes (never from the file name), the picture's size is read
// from its header and checked against the limits before anything is decoded, the
// library's own log messages are kept quiet, and every failure comes back as one
// sentence that names the file and the problem. No window code here.
//
// Limits, and why:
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
//
// Formats read: PNG, JPEG, GIF (the first frame, decoded by giflib: gif_decoding.h), BMP,
// TIFF (the first page, checked by libtiff first: tiff_data.h), PNM (P2, P3, P5, P6), TGA,
// PCX (8 and 24 bits), ICO and CUR (the largest entry). ANI, IFF and XPM files are
// recognised and refused (picture_header.h tells why), as are PBM and PAM.
// WebP (still pictures), AVIF, HEIC (the primary picture) and SVG are read by their own
// libraries (webp_decoding.h, heif_decoding.h, svg_decoding.h); an SVG is drawn at its
// own size, or 1024 pixels on its long side when it gives none, up to 32767 pixels a side.
// A picture whose data is cut short may still load, with its missing part filled in by
// the decoder (JPEG: grey, GIF: white or the earlier passes, TIFF: black), as image
// viewers show it; for binary PNM, TGA, GIF and TIFF the result's warning says how much is
// missing. A TIFF of a kind that is not decoded (floating-point samples, say) is named as
// such.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

#include "picture/picture_header.h"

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

enum class PictureLoadStatus {
    Ok,
    NotFound,    // no file or folder of that name
    NotAFile,    // a folder, device or pipe
    Unreadable,  // exists but cannot be opened or read
    NotAPicture, // empty, unknown or refused format, damaged header, failed decoding
    TooLarge,    // over the limits (pixels, side, JPEG scans) or out of memory
};

struct PictureLoadResult {
    PictureLoadStatus status = PictureLoadStatus::NotAPicture;
    // The picture; IsOk() exactly when status is Ok.
    wxImage image;
    // Empty when status is Ok; otherwise one sentence naming the file and the problem.
    wxString message;
    // What the bytes were found to be (Unknown when the file could not be read).
    PictureFormat format = PictureFormat::Unknown;
    // A picture that loaded with something missing (its data cut short): one sentence
    // saying how much; empty otherwise.
    wxString warning;

    bool IsOk() const { return status == PictureLoadStatus::Ok; }
};


// Loads a picture from bytes that the caller keeps alive for the call; `name` is what the
// messages call it (for example "standard input").
PictureLoadResult LoadPictureFromMemory(const void* data, size_t size, const wxString& name,
                                        const PictureLimits& limits = PictureLimits());

// The checks made before decoding (format from the bytes, header, limits) without the
// decoding: status Ok, with no image, when the picture may be decoded.
PictureLoadResult CheckPictureInMemory(const void* data, size_t size, const wxString& name,
                                       const PictureLimits& limits = PictureLimits());

// The pieces of the loaders' results, for decoders that work alongside them.
bool PictureSizeAllowed(int64_t width, int64_t height, const PictureLimits& limits);
PictureLoadResult PictureSizeRefused(const wxString& name, PictureFormat format, int64_t width, int64_t height,
                                     const PictureLimits& limits);
PictureLoadResult PictureDecodingFailed(const wxString& name, PictureFormat format);
PictureLoadResult PictureOutOfMemory(const wxString& name, PictureFormat format);
