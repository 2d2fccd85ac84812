/*
 * Creates RGBA images for the decoders and drops alpha that turned out unneeded. Failed
 * allocations become std::bad_alloc, so callers have one failure path.
 */
#include "picture/decoded_image.h"

#include <algorithm>
#include <new>

void CreateWithAlpha(wxImage& image, int width, int height)
{
    if (!image.Create(width, height, false))
        throw std::bad_alloc();
    image.SetAlpha();
    // SetAlpha returns nothing, so a null plane afterwards is the sign its allocation failed.
    if (!image.GetAlpha())
        throw std::bad_alloc();
}

void DropAlphaIfOpaque(wxImage& image)
{
    const unsigned char* alpha = image.GetAlpha();
    if (!alpha)
        return;
    // One alpha byte per pixel; the plane goes only when every byte is 255.
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    if (std::all_of(alpha, alpha + count, [](unsigned char a) { return a == wxIMAGE_ALPHA_OPAQUE; }))
        image.ClearAlpha();
}
