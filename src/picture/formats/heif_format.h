// AVIF and HEIC pictures (HEIF files), told apart by the brands of the file's leading
// "ftyp" box, through libheif: the header read by parsing the file's boxes (no pixels
// decoded) and the decoding of the primary picture into RGB, with alpha when it has an
// alpha channel. Rotation and mirroring stored in the file (its irot and imir properties)
// are applied by libheif, so that the size read from the header is the decoded picture's;
// the orientation in a HEIF file's EXIF data, which describes the picture before those,
// is not applied on top.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kAvifFormat;
extern const PictureFormatEntry kHeicFormat;
