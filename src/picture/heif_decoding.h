// AVIF and HEIC pictures (HEIF files), through libheif: the header read by parsing the
// file's boxes (no pixels decoded) and the decoding of the primary picture into RGB, with
// alpha when it has an alpha channel. Rotation and mirroring stored in the file are
// applied, so that the size read from the header is the decoded picture's.
#pragma once

#include <cstddef>

#include "picture/picture_header.h"

class wxImage;

// Completes `header` (format AVIF or HEIC): Ok with the primary picture's size (its
// stored size when that is larger than the cropped picture), Damaged when libheif cannot
// read the file's structure.
PictureHeader ReadHeifHeader(ByteSource& source, PictureHeader header);

// Decodes the primary picture of the HEIF file in `data` into `image`. False when it
// cannot be decoded; throws std::bad_alloc when the picture's memory cannot be had.
bool DecodeHeif(const unsigned char* data, size_t size, wxImage& image);
