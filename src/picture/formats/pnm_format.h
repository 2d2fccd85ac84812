// PNM pictures: grey and colour, as text (P2, P3) or binary (P5, P6), decoded by the
// library's PNM handler. The header is read here with white space and comments between
// its fields and handed to the decoder rewritten as a plain header with the same width,
// height and maximum, so that the decoder's header reading sees exactly what was checked;
// a maximum sample value of 0, or one that would wrap to 0, is refused (the decoder divides
// by it). Black-and-white PBM (P1, P4) and PAM (P7) pictures are recognised and refused.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kPnmFormat;
