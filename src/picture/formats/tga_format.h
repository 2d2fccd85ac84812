// TGA pictures, decoded by the library's TGA handler. TGA has no signature: it is the last
// format tried, and taken when the header has a colour map type, picture type and depth
// the decoder reads. A colour-mapped picture without a colour map, or a colour map the
// decoder cannot use, is refused (the decoder would read it anyway).
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kTgaFormat;
