// The image pane's picture fitted to the pane: a large one scaled down to fit, keeping its
// aspect ratio, a small one enlarged by a whole factor with its pixels kept sharp. For
// display only; a run reads the picture itself.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// The largest factor a small picture is enlarged by.
constexpr int kMaxViewZoom = 8;

// The size `picture` is shown at in a pane of `pane`: scaled down by one factor for both
// sides to fit when it is larger than the pane (no side below 1); otherwise enlarged by the
// largest whole factor up to kMaxViewZoom that still fits (1 keeps it as it is). A pane
// with no room (a side of 0 or less) leaves the picture's own size.
wxSize FittedViewSize(const wxSize& picture, const wxSize& pane);

// `image` at FittedViewSize: scaled down with averaging (no aliasing of fine patterns),
// enlarged by repeating each pixel (no blur). An image that is not ok is returned as it is.
wxImage FitToPane(const wxImage& image, const wxSize& pane);

// Where an image of `shown` size stands in `pane`: centred, or at the top left edge on a
// side where it is larger than the pane.
wxPoint CentredViewPosition(const wxSize& shown, const wxSize& pane);
