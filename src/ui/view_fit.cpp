#include "ui/view_fit.h"

#include <algorithm>
#include <cmath>

wxSize FittedViewSize(const wxSize& picture, const wxSize& pane)
{
    if (picture.x <= 0 || picture.y <= 0 || pane.x <= 0 || pane.y <= 0)
        return picture;
    if (picture.x > pane.x || picture.y > pane.y) {
        // The side that fits least decides the scale; the other side follows it, rounded.
        const double scale = std::min(static_cast<double>(pane.x) / picture.x,
                                      static_cast<double>(pane.y) / picture.y);
        const int width = std::clamp(static_cast<int>(std::lround(picture.x * scale)), 1, pane.x);
        const int height = std::clamp(static_cast<int>(std::lround(picture.y * scale)), 1, pane.y);
        return wxSize(width, height);
    }
    const int zoom = std::min({pane.x / picture.x, pane.y / picture.y, kMaxViewZoom});
    return wxSize(picture.x * zoom, picture.y * zoom);
}

wxImage FitToPane(const wxImage& image, const wxSize& pane)
{
    if (!image.IsOk())
        return image;
    const wxSize size = FittedViewSize(image.GetSize(), pane);
    if (size == image.GetSize())
        return image;
    const bool smaller = size.x < image.GetWidth() || size.y < image.GetHeight();
    return image.Scale(size.x, size.y, smaller ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_NEAREST);
}

wxPoint CentredViewPosition(const wxSize& shown, const wxSize& pane)
{
    return wxPoint(std::max(0, (pane.x - shown.x) / 2), std::max(0, (pane.y - shown.y) / 2));
}
