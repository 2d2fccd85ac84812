// The copy of the picture that the image pane shows: small enough that reading it again
// while a slider moves stays quick, whatever the size of the picture.
#pragma once

#include <wx/image.h>

// The longest side of the view copy, in pixels.
constexpr int kViewLongSide = 1024;

// `picture` scaled down by box averaging so that its longer side is kViewLongSide; a
// picture that fits already (or one that is not ok) is returned as it is.
wxImage ViewCopy(const wxImage& picture);
