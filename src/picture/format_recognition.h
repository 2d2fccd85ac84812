// Recognising a picture's format from its bytes (never from the file name) and reading its
// header, through the format table (format_table.h): the first entry that takes the bytes
// names the format, and its own header reader sizes and checks the picture.
#pragma once

#include "picture/byte_source.h"
#include "picture/picture_header.h"

// Reads the format and picture size. Reads only what it needs, except for JPEG (the scans
// are counted to the end of the picture), GIF (the first frame's data blocks are walked)
// and the formats read by their own libraries (AVIF, HEIC, SVG, and WebP when its first
// 4 KiB do not tell), whose whole file is parsed. Fewer than 2 bytes are of no format.
PictureHeader ReadPictureHeader(ByteSource& source);
