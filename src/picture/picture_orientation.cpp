/*
 * Turns a decoded picture from its stored orientation to its shown one. StoredPixelShownAt maps
 * each shown pixel to the stored pixel it comes from. CopyTurned fills the shown buffer through
 * that map, once for the three RGB bytes and once for alpha. ShownPicture sizes the shown picture,
 * swapping the sides for 5 to 8, and carries over alpha and the mask colour.
 */
#include "picture/picture_orientation.h"

#include <cstddef>
#include <new>

bool IsOrientation(int orientation) { return orientation >= 1 && orientation <= 8; }

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

StoredPixel StoredPixelShownAt(int orientation, int width, int height, int x, int y)
{
    // Example for 6: a stored picture 4 wide and 3 high is shown 3 wide and 4 high. Shown (0, 0)
    // comes from stored (0, 2), its bottom-left pixel. Unknown values map each pixel to itself.
    switch (orientation) {
    case 2: return {width - 1 - x, y};
    case 3: return {width - 1 - x, height - 1 - y};
    case 4: return {x, height - 1 - y};
    case 5: return {y, x};
    case 6: return {y, height - 1 - x};
    case 7: return {width - 1 - y, height - 1 - x};
    case 8: return {width - 1 - y, x};
    default: return {x, y};
    }
}

namespace {

// Copies the pixels of `from` (`bytes` each) into `to` in shown order: the stored pixel of
// each shown one is found at its row's start and then by a fixed step, the same for every row.
void CopyTurned(const unsigned char* from, unsigned char* to, size_t bytes, int orientation, int width, int height,
                int shownWidth, int shownHeight)
{
    auto index = [&](int x, int y) {
        const StoredPixel p = StoredPixelShownAt(orientation, width, height, x, y);
        return static_cast<ptrdiff_t>(p.y) * width + p.x;
    };
    // The step is computed once, from the first two shown pixels. For 6 above, shown (0, 0) is
    // stored index 8 and shown (1, 0) is stored (0, 1), index 4: a step of -4, one stored row up.
    // With a single shown column no step is taken.
    const ptrdiff_t step = shownWidth > 1 ? index(1, 0) - index(0, 0) : 0;
    for (int y = 0; y < shownHeight; ++y) {
        ptrdiff_t at = index(0, y);
        unsigned char* out = to + static_cast<size_t>(y) * static_cast<size_t>(shownWidth) * bytes;
        for (int x = 0; x < shownWidth; ++x, at += step, out += bytes)
            for (size_t b = 0; b < bytes; ++b)
                out[b] = from[static_cast<size_t>(at) * bytes + b];
    }
}

} // namespace

wxImage ShownPicture(const wxImage& stored, int orientation)
{
    // Values outside 1 to 8, upright pictures and images that are not OK all come back as they
    // were.
    if (!IsOrientation(orientation) || orientation == kUpright || !stored.IsOk())
        return stored;
    const int width = stored.GetWidth();
    const int height = stored.GetHeight();
    const int shownWidth = SwapsSides(orientation) ? height : width;
    const int shownHeight = SwapsSides(orientation) ? width : height;
    wxImage shown;
    // Created without clearing, since the copy writes every byte.
    if (!shown.Create(shownWidth, shownHeight, false))
        throw std::bad_alloc();
    CopyTurned(stored.GetData(), shown.GetData(), 3, orientation, width, height, shownWidth, shownHeight);
    if (stored.HasAlpha()) {
        shown.SetAlpha();
        // A null alpha buffer after SetAlpha() is taken as a failed allocation.
        if (!shown.GetAlpha())
            throw std::bad_alloc();
        CopyTurned(stored.GetAlpha(), shown.GetAlpha(), 1, orientation, width, height, shownWidth, shownHeight);
    }
    if (stored.HasMask())
        shown.SetMaskColour(stored.GetMaskRed(), stored.GetMaskGreen(), stored.GetMaskBlue());
    return shown;
}
