/*
 * Moves a frame's crop between the picture's pixels and the pane's view by way of the turned,
 * uncropped picture. CropArea, ShownRect and PictureRect from the frame move between the picture
 * and the turned space, and ScaledRect moves between the turned size and the view. FrameOnCopy
 * carries the crop onto a scaled copy.
 */
#include "ui/picture_framing.h"

#include <algorithm>
#include <cmath>

namespace {

// The size of the whole picture as the view shows it: turned, not cropped.
wxSize TurnedSize(const PictureFrame& frame, const wxSize& picture)
{
    PictureFrame turns = frame;
    turns.crop = wxRect();
    return FramedSize(picture.x, picture.y, turns);
}

int Scaled(int value, int to, int from, double (*rounding)(double))
{
    // A zero `from` gives 0 instead of dividing by zero; for example, 50 scaled from 200 to 100
    // gives 25.
    return from > 0 ? static_cast<int>(rounding(static_cast<double>(value) * to / from)) : 0;
}

// `rect` from a space of `from` size into one of `to` size: edges rounded to the nearest
// pixel boundary, or outwards.
wxRect ScaledRect(const wxRect& rect, const wxSize& from, const wxSize& to, bool outwards)
{
    const auto lower = outwards ? static_cast<double (*)(double)>(std::floor) : static_cast<double (*)(double)>(std::round);
    const auto upper = outwards ? static_cast<double (*)(double)>(std::ceil) : static_cast<double (*)(double)>(std::round);
    const int left = Scaled(rect.x, to.x, from.x, lower);
    const int top = Scaled(rect.y, to.y, from.y, lower);
    const int right = Scaled(rect.x + rect.width, to.x, from.x, upper);
    const int bottom = Scaled(rect.y + rect.height, to.y, from.y, upper);
    // Each side is at least 1 pixel. For example, x 10..11 scaled from 1000 to 100 rounds both
    // edges to 1, and the width is kept at 1.
    return wxRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
}

} // namespace

wxRect CropOnView(const PictureFrame& frame, const wxSize& picture, const wxSize& view)
{
    const wxRect area = CropArea(picture.x, picture.y, frame);
    // No crop, or a crop that covers the whole picture, draws no rectangle on the view.
    if (frame.crop.IsEmpty() || area == wxRect(picture))
        return wxRect();
    const wxRect shown = ShownRect(area, picture, frame);
    // Edges are rounded to the nearest pixel, then clipped so the rounding cannot leave the view.
    return ScaledRect(shown, TurnedSize(frame, picture), view, false).Intersect(wxRect(view));
}

wxRect CropFromView(const wxRect& shown, const PictureFrame& frame, const wxSize& picture, const wxSize& view)
{
    const wxRect onView = shown.Intersect(wxRect(view));
    if (onView.IsEmpty())
        return wxRect();
    const wxSize turned = TurnedSize(frame, picture);
    // The result is clipped to the turned picture before PictureRect undoes the turns and the
    // mirror.
    const wxRect onTurned = ScaledRect(onView, view, turned, false).Intersect(wxRect(turned));
    if (onTurned.IsEmpty())
        return wxRect();
    return PictureRect(onTurned, picture, frame);
}

PictureFrame FrameOnCopy(const PictureFrame& frame, const wxSize& picture, const wxSize& copy)
{
    PictureFrame onCopy = frame;
    if (!frame.crop.IsEmpty() && picture != copy)
        onCopy.crop = ScaledRect(CropArea(picture.x, picture.y, frame), picture, copy, true).Intersect(wxRect(copy));
    return onCopy;
}
