// WebP pictures, through libwebp: the header (size, transparency, animation) read from
// the first bytes, and the decoding into RGB, with alpha when the picture has transparent
// pixels. Of an animation, the first frame is read, drawn on the animation's canvas.
#pragma once

#include <cstddef>

#include "picture/picture_header.h"

class wxImage;

// Completes `header` (format WebP) from the source: Ok with the canvas size, Damaged when
// libwebp cannot read the header. The animation decoder keeps two canvases of 4 bytes a
// pixel: decodingBytesPerPixel says so.
PictureHeader ReadWebpHeader(ByteSource& source, PictureHeader header);

// Decodes the WebP file in `data` into `image`. False when the data cannot be decoded;
// throws std::bad_alloc when the picture's memory cannot be had.
bool DecodeWebp(const unsigned char* data, size_t size, wxImage& image);
