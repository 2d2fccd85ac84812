// Loading a picture from its bytes, for the one entry point (picture_input.h): the
// format is found from the bytes (never from the file name), the picture's size is read
// from its header and checked against the limits (picture_limits.h) before anything is
// decoded, the library's own log messages are kept quiet, and every failure comes back as
// one sentence that names the file and the problem. No window code here.
//
// The formats, and how each is read, are those of the format table (format_table.h),
// each in its own file in formats/. A picture stored turned (the orientation of its EXIF
// data or TIFF directory, picture_orientation.h) is sized as shown and turned once decoded. A picture whose data is cut short may still load, with
// its missing part filled in by the decoder (JPEG: grey, GIF: white or the earlier passes,
// TIFF: black), as image viewers show it; for binary PNM, TGA, GIF, TIFF and JPEG the
// result's warning says how much is missing (of a progressive JPEG, only that some is).
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

#include "picture/byte_source.h"
#include "picture/format_table.h"
#include "picture/picture_header.h"
#include "picture/picture_limits.h"
#include "picture/picture_result.h"

// Loads a picture from bytes that the caller keeps alive for the call; `name` is what the
// messages call it (for example "standard input").
PictureLoadResult LoadPictureFromMemory(const void* data, size_t size, const wxString& name,
                                        const PictureLimits& limits = PictureLimits());

// The checks made before decoding (format from the bytes, header, limits) without the
// decoding: status Ok, with no image, when the picture may be decoded.
PictureLoadResult CheckPictureInMemory(const void* data, size_t size, const wxString& name,
                                       const PictureLimits& limits = PictureLimits());

// Decodes a picture whose `header` was read from `source` and passed the checks
// (`checked`, from picture_check.h), and checks the decoded picture's size.
PictureLoadResult DecodeCheckedPicture(ByteSource& source, const wxString& name, const PictureLimits& limits,
                                       const PictureHeader& header, const PictureLoadResult& checked);

// The pieces of the loaders' results, for decoders that work alongside them.
bool PictureSizeAllowed(int64_t width, int64_t height, const PictureLimits& limits);
PictureLoadResult PictureSizeRefused(const wxString& name, PictureFormat format, int64_t width, int64_t height,
                                     const PictureLimits& limits);
PictureLoadResult PictureDecodingFailed(const wxString& name, PictureFormat format);
PictureLoadResult PictureOutOfMemory(const wxString& name, PictureFormat format);
