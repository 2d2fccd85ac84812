// XPM pictures, recognised only to be refused: the library asserts on malformed colour
// tables, which a header check cannot cover.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kXpmFormat;
