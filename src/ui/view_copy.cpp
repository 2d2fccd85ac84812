/*
 * Makes the copy the image pane shows by one box-averaged shrink that keeps the aspect ratio, or
 * returns the picture itself.
 */
#include "ui/view_copy.h"

#include <algorithm>
#include <cmath>

wxImage ViewCopy(const wxImage& picture)
{
    if (!picture.IsOk())
        return picture;
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const int longSide = std::max(width, height);
    if (longSide <= kViewLongSide)
        return picture;
    // Example: 4096 by 2048 gives 0.25, so 1024 by 512; the max with 1 keeps a very thin side from
    // reaching 0.
    const double scale = static_cast<double>(kViewLongSide) / longSide;
    const int scaledWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int scaledHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    return picture.Scale(scaledWidth, scaledHeight, wxIMAGE_QUALITY_BOX_AVERAGE);
}
