// TIFF pictures: the first page, sized from the first directory's fields (classic and
// BigTIFF, either byte order), checked by libtiff for its kind and its data (tiff_data.h)
// and then decoded by the library's TIFF handler. A page of a kind that is not decoded
// (floating-point samples, say) is named as such; one whose data is cut short or broken
// loads with a warning that says how much is missing. The directory's Orientation field
// turns the size and, once decoded, the picture; the handler is shown the field as 1, as
// libtiff would otherwise mirror the picture without turning it.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kTiffFormat;
