// A grey picture as floats (0 black .. 255 white), and the handful of operations the
// similarity benchmark needs on it: reading from a cairo surface, scaling, cutting a
// window with white around the picture.
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<float> pixels; // row after row

    GreyImage() = default;
    GreyImage(int w, int h, float fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    float& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Luma of an sRGB colour with the Rec. 709 weights, on the 0..255 scale of the values.
inline float Luma(float red, float green, float blue)
{
    return 0.2126f * red + 0.7152f * green + 0.0722f * blue;
}

// The grey of an image surface (ARGB32 or RGB24; transparency is laid on white).
GreyImage GreyFromSurface(cairo_surface_t* surface);

// Reads a PNG file; an empty image (width 0) when it cannot be read.
GreyImage ReadGreyPng(const std::string& path);

// An RGB24 surface showing the grey image (caller destroys it).
cairo_surface_t* SurfaceFromGrey(const GreyImage& image);

// Scaled to exactly width x height (stretched when the aspect differs): each output
// pixel averages the source area it covers, so shrinking does not alias.
GreyImage ScaleTo(const GreyImage& image, int width, int height);

// The width x height window of the image whose top-left corner is (left, top), which may
// lie outside the image; pixels outside the image are `fill` (white unless given).
GreyImage ImageWindow(const GreyImage& image, int left, int top, int width, int height, float fill = 255.0f);
