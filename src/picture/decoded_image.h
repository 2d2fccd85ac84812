// The picture a decoder of our own fills: RGB with an alpha channel, the channel dropped
// again when every pixel turned out opaque (as the library's own decoders leave it).
#pragma once

#include <wx/image.h>

// Makes `image` width x height with an alpha channel; throws std::bad_alloc when the
// memory cannot be had.
void CreateWithAlpha(wxImage& image, int width, int height);

// Removes the alpha channel of `image` when all its pixels are opaque.
void DropAlphaIfOpaque(wxImage& image);
