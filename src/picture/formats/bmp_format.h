// BMP pictures, decoded by the library's bitmap handler once their header is checked
// (dib_header.h). A bitmap whose palette is too short for the decoder is handed over with
// the palette filled up with black entries.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kBmpFormat;
