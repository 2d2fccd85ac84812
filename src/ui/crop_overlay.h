// The crop rectangle drawn over the image pane's view: the picture outside it dimmed, its
// outline in white and black (seen on any picture) and a handle at each corner and edge.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// The side of a handle's square, in pixels.
constexpr int kCropHandleSide = 7;

// `view` with `crop` (in its pixels) drawn over it; `view` itself when `crop` is empty.
wxImage WithCropShown(const wxImage& view, const wxRect& crop);
