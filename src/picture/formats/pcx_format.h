// PCX pictures of version 5, 8-bit palette or 24-bit, decoded by the library's PCX
// handler. Refused: a line shorter than the picture width (the decoder reads past its line
// buffer), a right or bottom edge before the left or top one, and a file too short for
// the picture (the decoder would read on past its end one byte at a time).
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kPcxFormat;
