// Decoding with a library that reads the whole file from memory (WebP, AVIF, HEIC, SVG):
// the bytes are read whole, the library's decoder runs with log messages kept quiet, and
// a failure or a lack of memory comes back as the usual sentence.
#pragma once

#include <cstddef>
#include <stdexcept>

#include <wx/image.h>

#include "picture/format_entry.h"
#include "picture/picture_header.h"
#include "picture/picture_result.h"

// Thrown by a decoder whose library refuses the picture at one of its own limits (as
// opposed to a lack of memory or damaged data); what() names the limit.
struct LibraryLimitExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decodes the file in `data` into `image` at the size `header` gives. False when the data
// cannot be decoded; throws std::bad_alloc when the picture's memory cannot be had, and
// LibraryLimitExceeded.
using WholeFileDecoder = bool (*)(const unsigned char* data, size_t size, const PictureHeader& header, wxImage& image);

PictureLoadResult DecodeWholeFile(const PictureToDecode& picture, WholeFileDecoder decoder);
