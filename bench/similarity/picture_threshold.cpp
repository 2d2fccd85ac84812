/*
 * Thresholds a PNG by grey luma: percent 50 gives a limit of 127.5, so 127 turns black and 128
 * white; an unreadable file gives false.
 */
#include "picture_threshold.h"

#include "output/cairo_handles.h"
#include "grey_image.h"

bool WriteThresholdedPng(const std::string& from, const std::string& to, int percent)
{
    GreyImage grey = ReadGreyPng(from);
    if (grey.width == 0)
        return false;
    const float limit = 255.0f * static_cast<float>(percent) / 100.0f;
    for (float& value : grey.pixels)
        value = value < limit ? 0.0f : 255.0f;
    SurfaceHandle surface(SurfaceFromGrey(grey));
    return cairo_surface_write_to_png(surface.get(), to.c_str()) == CAIRO_STATUS_SUCCESS;
}
