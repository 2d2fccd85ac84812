// Decoding with a library that reads the whole file from memory (WebP, AVIF, HEIC, SVG):
// the bytes are read whole, the library's decoder runs with log messages kept quiet, and
// a failure or a lack of memory comes back as the usual sentence. The decoders whose cost
// the header cannot tell (SVG, AVIF, HEIC) run in a child process, within the drawing
// limits (child_drawing.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <wx/image.h>

#include "picture/byte_reader.h"
#include "picture/format_entry.h"
#include "picture/picture_header.h"
#include "picture/picture_result.h"

// Thrown by a decoder whose library refuses the picture at one of its own limits (as
// opposed to a lack of memory or damaged data); what() names the limit.
struct LibraryLimitExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a header from the file in `data` (the format's part of `header` filled in).
using WholeFileHeaderReader = PictureHeader (*)(const unsigned char* data, size_t size, PictureHeader header);

// Reads the whole source (at most `maxBytes`) and its header with `reader` in a child
// process, under the default drawing limits (child_drawing.h): libheif and librsvg parse
// the whole file to tell its size, which for a file of thousands of items or elements
// takes seconds and gigabytes. The header comes back with its status, size, largest side,
// bytes a pixel and problem; as OverDrawingMemory, OverDrawingTime or Stopped when the
// child is ended; Damaged when it fails.
PictureHeader ReadHeaderInChild(ByteReader& bytes, PictureHeader header, uint64_t maxBytes,
                                WholeFileHeaderReader reader);

// Decodes the file in `data` into `image` at the size `header` gives. False when the data
// cannot be decoded; throws std::bad_alloc when the picture's memory cannot be had, and
// LibraryLimitExceeded.
using WholeFileDecoder = bool (*)(const unsigned char* data, size_t size, const PictureHeader& header, wxImage& image);

PictureLoadResult DecodeWholeFile(const PictureToDecode& picture, WholeFileDecoder decoder);

// The same in a child process: the picture comes back through shared memory sized from
// the header (at most width x height pixels, whichever way round); a drawing past the
// limits, or stopped, comes back as the sentence that says so.
PictureLoadResult DecodeWholeFileInChild(const PictureToDecode& picture, WholeFileDecoder decoder);
