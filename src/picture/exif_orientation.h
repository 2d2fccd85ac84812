// The Orientation field (picture_orientation.h) of EXIF data: the TIFF-structured block
// that JPEG files carry in an APP1 segment after "Exif\0\0", PNG files in an eXIf chunk and
// WebP files in an EXIF chunk. Only the field of the first directory is read; every read is
// bounds-checked against the block, so a hostile block gives 1 and nothing worse.
#pragma once

#include <cstdint>

#include "picture/byte_reader.h"

// The TIFF tag of the Orientation field, in EXIF data and in TIFF files alike.
constexpr uint32_t kOrientationTag = 0x0112;

// The orientation that a directory entry of the Orientation field gives: its value when
// the entry holds one SHORT (type 3) of 1 to 8, else 1.
int OrientationOfEntry(uint32_t type, uint64_t count, uint32_t value);

// The orientation in the EXIF block of `length` bytes at `offset`: 1 when the block holds
// none, or is broken.
int ReadExifOrientation(ByteReader& bytes, uint64_t offset, uint64_t length);
