// PNG pictures: recognised by their signature, sized from their header chunk (IHDR) turned
// by the orientation of an eXIf chunk before the pixel data (exif_orientation.h), and
// decoded by the library's PNG handler or, for pictures it gives as plain RGB, row by row
// with the system's PNG library and the handler's settings (palette and grey expanded to
// RGB, 16-bit samples cut to 8, no gamma correction): the pixels are exactly those
// wxImage::LoadFile gives, but rows can be used while later ones are still being decoded.
//
// The row decoder takes only grey, RGB and palette pictures without an alpha channel or a
// transparency chunk, stored without interlacing and upright (orientation 1). For a picture with transparency the
// handler keeps an alpha channel only when some pixel is not opaque, which is known once
// the last row is read; an interlaced picture has no final row before its last pass. The
// pages of the file that the row decoder has read are given back to the system on the
// way (the bytes are dropped once decoded; page_release.h).
#pragma once

#include <cstdint>

#include "picture/format_entry.h"

extern const PictureFormatEntry kPngFormat;

// For icons, which may hold a PNG: true when a PNG signature starts at `offset`, and the
// header of the PNG there (format and status as for a PNG file).
bool HasPngSignatureAt(ByteReader& bytes, uint64_t offset);
PictureHeader ReadPngHeaderAt(ByteReader& bytes, PictureHeader header, uint64_t offset);
