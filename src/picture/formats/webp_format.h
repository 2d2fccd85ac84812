// WebP pictures, through libwebp: the header (size, transparency, animation) read from
// the first bytes, and the decoding into RGB, with alpha when the picture has transparent
// pixels. Of an animation, the first frame is read, drawn on the animation's canvas, whose
// size the header gives; the animation decoder keeps two canvases of 4 bytes a pixel. The
// orientation of the file's EXIF chunk (exif_orientation.h) turns the size and, once
// decoded, the picture.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kWebpFormat;
