// IFF (ILBM) pictures, recognised only to be refused: the library's decoder trusts its
// header in ways a header check cannot cover.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kIffFormat;
