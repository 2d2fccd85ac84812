/*
 * Draws the crop rectangle into a copy of the view. Pixels outside the rectangle are dimmed first,
 * then a two-pixel outline and eight handles are painted over them with Put. Put drops any pixel
 * that falls off the image, so the outline and handles may lie partly or wholly outside the view.
 */
#include "ui/crop_overlay.h"

#include <cstdlib>

namespace {

void Put(wxImage& image, int x, int y, unsigned char level)
{
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        image.SetRGB(x, y, level, level, level);
}

// A square handle centred on (cx, cy): white with a black rim.
void Handle(wxImage& image, int cx, int cy)
{
    const int half = kCropHandleSide / 2;
    for (int y = -half; y <= half; ++y)
        for (int x = -half; x <= half; ++x)
            Put(image, cx + x, cy + y, (std::abs(x) == half || std::abs(y) == half) ? 0 : 255);
}

} // namespace

wxImage WithCropShown(const wxImage& view, const wxRect& crop)
{
    if (!view.IsOk() || crop.IsEmpty())
        return view;
    // Copy gives an image of its own, so the caller's view is left as it was.
    wxImage shown = view.Copy();
    const int width = shown.GetWidth();
    const int height = shown.GetHeight();
    // GetData is the RGB bytes, three per pixel, row after row, with alpha kept apart, so stepping
    // by 3 keeps the pointer on (x, y). Dimming turns 255 into (255+40)/2 = 147 and 0 into 20.
    unsigned char* rgb = shown.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, rgb += 3) {
            if (crop.Contains(x, y))
                continue;
            // Halfway to a dark grey.
            for (int c = 0; c < 3; ++c)
                rgb[c] = static_cast<unsigned char>((rgb[c] + 40) / 2);
        }
    }
    // The outline just inside the rectangle: black, then white inside it.
    const int left = crop.x, top = crop.y, right = crop.x + crop.width - 1, bottom = crop.y + crop.height - 1;
    for (int x = left; x <= right; ++x) {
        Put(shown, x, top, 0);
        Put(shown, x, bottom, 0);
        if (crop.height > 2) {
            Put(shown, x, top + 1, 255);
            Put(shown, x, bottom - 1, 255);
        }
    }
    for (int y = top; y <= bottom; ++y) {
        Put(shown, left, y, 0);
        Put(shown, right, y, 0);
        if (crop.width > 2 && y > top && y < bottom) {
            Put(shown, left + 1, y, 255);
            Put(shown, right - 1, y, 255);
        }
    }
    // These are integer halves: left 10 and right 30 give 20. Each Handle is a kCropHandleSide (7)
    // pixel square with a one-pixel black rim.
    const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    for (const wxPoint& at : {wxPoint(left, top), wxPoint(middleX, top), wxPoint(right, top), wxPoint(left, middleY),
                              wxPoint(right, middleY), wxPoint(left, bottom), wxPoint(middleX, bottom),
                              wxPoint(right, bottom)})
        Handle(shown, at.x, at.y);
    return shown;
}
