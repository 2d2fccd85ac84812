/*
 * Fits a picture to the pane in three steps. FittedViewSize picks the size to show, FitToPane
 * turns that size into an image, and CentredViewPosition places the result. FitToPane either
 * shrinks with box averaging or repeats pixels through Enlarged, whose zoom is the whole factor
 * FittedViewSize chose.
 */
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
    // Integer division floors. A 100 by 50 picture in a 450 by 300 pane gives min(4, 6, 8) = 4, so
    // 400 by 200. A picture with less than twice the room gets 1.
    const int zoom = std::min({pane.x / picture.x, pane.y / picture.y, kMaxViewZoom});
    return wxSize(picture.x * zoom, picture.y * zoom);
}

namespace {

// Every pixel of `image` as a square of `zoom` by `zoom` pixels. (The library's nearest
// neighbour scaling rounds some positions down, which makes blocks of unequal sizes.)
wxImage Enlarged(const wxImage& image, int zoom)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // Made without clearing, since every pixel is written below. An alpha channel is added only
    // when the source has one.
    wxImage enlarged(width * zoom, height * zoom, false);
    const unsigned char* from = image.GetData();
    unsigned char* to = enlarged.GetData();
    const bool alpha = image.HasAlpha();
    if (alpha)
        enlarged.InitAlpha();
    for (int y = 0; y < height * zoom; ++y) {
        const int sourceRow = y / zoom;
        for (int x = 0; x < width * zoom; ++x) {
            const size_t source = static_cast<size_t>(sourceRow) * width + x / zoom;
            const size_t target = static_cast<size_t>(y) * width * zoom + x;
            std::copy_n(from + source * 3, 3, to + target * 3);
            if (alpha)
                enlarged.GetAlpha()[target] = image.GetAlpha()[source];
        }
    }
    return enlarged;
}

} // namespace

wxImage FitToPane(const wxImage& image, const wxSize& pane)
{
    if (!image.IsOk())
        return image;
    const wxSize size = FittedViewSize(image.GetSize(), pane);
    if (size == image.GetSize())
        return image;
    // The width grew, so the size is the picture times a whole zoom, and dividing the widths gives
    // that zoom back exactly.
    if (size.x > image.GetWidth())
        return Enlarged(image, size.x / image.GetWidth());
    return image.Scale(size.x, size.y, wxIMAGE_QUALITY_BOX_AVERAGE);
}

wxPoint CentredViewPosition(const wxSize& shown, const wxSize& pane)
{
    // Integer halving leaves an odd spare pixel right and below. The max with 0 pins a larger
    // image to the top left edge.
    return wxPoint(std::max(0, (pane.x - shown.x) / 2), std::max(0, (pane.y - shown.y) / 2));
}
