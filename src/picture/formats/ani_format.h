// Animated cursors (ANI), recognised only to be refused: the library's decoder sizes its
// frame tables from the file in ways a header check cannot cover.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kAniFormat;
