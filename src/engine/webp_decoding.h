// WebP pictures, through libwebp: the header (size, transparency, animation) read from
// the first bytes, and the decoding of a still picture into RGB, with alpha when the
// picture has transparency.
#pragma once

#include <cstddef>

#include "engine/picture_header.h"

class wxImage;

// Completes `header` (format WebP) from the source: Ok with the canvas size, Damaged when
// libwebp cannot read the header, RefusedFormat for an animation.
PictureHeader ReadWebpHeader(ByteSource& source, PictureHeader header);

// Decodes the WebP file in `data` into `image`. False when the data cannot be decoded;
// throws std::bad_alloc when the picture's memory cannot be had.
bool DecodeWebp(const unsigned char* data, size_t size, wxImage& image);
