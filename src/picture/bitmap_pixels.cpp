/*
 * Rewrites every pixel of an image's mask colour to (1, 2, 3) and makes that the mask colour, so
 * the image holds the pixels a wxGTK bitmap made from it would give back.
 */
#include "picture/bitmap_pixels.h"

#include <cstddef>

namespace {

// The colour of masked pixels in a wxGTK bitmap converted back to an image.
constexpr unsigned char kBitmapMaskRed = 1;
constexpr unsigned char kBitmapMaskGreen = 2;
constexpr unsigned char kBitmapMaskBlue = 3;

} // namespace

void MatchWindowBitmap(wxImage& image)
{
    if (!image.IsOk() || !image.HasMask())
        return;
    const unsigned char maskRed = image.GetMaskRed();
    const unsigned char maskGreen = image.GetMaskGreen();
    const unsigned char maskBlue = image.GetMaskBlue();
    unsigned char* pixel = image.GetData();
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    // Steps three bytes a pixel over the RGB data. The alpha plane is separate in a wxImage and
    // stays untouched. Only exact matches of the old mask colour change.
    for (size_t i = 0; i < count; ++i, pixel += 3) {
        if (pixel[0] == maskRed && pixel[1] == maskGreen && pixel[2] == maskBlue) {
            pixel[0] = kBitmapMaskRed;
            pixel[1] = kBitmapMaskGreen;
            pixel[2] = kBitmapMaskBlue;
        }
    }
    image.SetMaskColour(kBitmapMaskRed, kBitmapMaskGreen, kBitmapMaskBlue);
}
