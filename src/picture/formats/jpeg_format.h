// JPEG pictures: recognised by their start-of-image marker, sized from the first frame
// header turned by the orientation of the EXIF data before it (exif_orientation.h), and
// checked for the number of scans (every scan is a pass of the decoder over the
// whole picture; picture_limits.h), and decoded by the library's JPEG handler or, for
// pictures other than CMYK and YCCK ones, row by row with the system's JPEG library and the
// handler's settings (RGB output, the library's defaults otherwise): the pixels are exactly
// those wxImage::LoadFile gives, but rows can be used while later ones are still being
// decoded, and no row is copied on the way. A picture stored turned is decoded whole by the
// handler and then turned by the loader. A file that ends before its picture's data loads
// with the library's grey fill and a warning of what is missing (jpeg_library.h), found by
// the row decoder as it decodes or, after the handler, by decoding a file without its
// end-of-picture marker once more. Pictures of other than 8 bits a sample are refused.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kJpegFormat;
