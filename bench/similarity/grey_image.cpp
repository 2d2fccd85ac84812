/*
 * Converts between cairo image surfaces and float grey images, and resamples and crops them.
 * GreyFromSurface and ReadGreyPng turn ARGB32 or RGB24 pixels into Rec. 709 luma laid on white,
 * and SurfaceFromGrey turns the grey back into an RGB24 surface with equal channels. ScaleTo
 * builds a table of weights for each axis with Spans and applies them in two passes, first along
 * rows, then down columns. ImageWindow copies a rectangle that may overhang the image.
 */
#include "grey_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

GreyImage GreyFromSurface(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Starts all white, which is also what is returned for a surface with no data or another pixel
    // format.
    GreyImage grey(width, height, 255.0f);
    if (!data || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
        return grey;
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which may be more than 4 × width; each pixel is one native
        // 32-bit word with alpha, red, green and blue from the top byte down.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // Premultiplied channels: adding the white left uncovered lays the pixel on white.
            const float alpha = format == CAIRO_FORMAT_ARGB32 ? static_cast<float>(p >> 24) : 255.0f;
            // A fully transparent pixel (all zero) gets 255 added to each channel and comes out
            // white; black at alpha 128 comes out 127. The Luma weights sum to 1, so a common
            // channel value passes through unchanged.
            const float uncovered = 255.0f - alpha;
            grey.at(x, y) = Luma(static_cast<float>((p >> 16) & 0xFF) + uncovered,
                                 static_cast<float>((p >> 8) & 0xFF) + uncovered,
                                 static_cast<float>(p & 0xFF) + uncovered);
        }
    }
    return grey;
}

GreyImage ReadGreyPng(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    GreyImage grey;
    // On failure the surface carries an error status instead of pixels, so the status is tested
    // and the surface is destroyed on either path; a failed read leaves the default image of width
    // 0.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        grey = GreyFromSurface(surface);
    cairo_surface_destroy(surface);
    return grey;
}

cairo_surface_t* SurfaceFromGrey(const GreyImage& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height && data; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            // Clamped to 0..255 and rounded to nearest: 127.6 becomes 128.1 and truncates to 128,
            // and -3 becomes 0.
            const uint32_t v = static_cast<uint32_t>(std::clamp(image.at(x, y), 0.0f, 255.0f) + 0.5f);
            row[x] = (v << 16) | (v << 8) | v;
        }
    }
    // Tells cairo its pixels were written directly, so later drawing from this surface sees them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

namespace {
// Weights of the source pixels [0, sourceSize) covering each of `size` output pixels:
// output pixel i covers the source interval [i * s, (i + 1) * s) with s = sourceSize / size.
struct Span {
    int first;
    std::vector<float> weights; // sum to 1
};

// With sourceSize 10 and size 4 the scale is 2.5: output pixel 1 covers [2.5, 5), so first is 2
// and the weights are 0.2, 0.4, 0.4.
std::vector<Span> Spans(int sourceSize, int size)
{
    std::vector<Span> spans(static_cast<size_t>(size));
    const double scale = static_cast<double>(sourceSize) / size;
    for (int i = 0; i < size; ++i) {
        double begin = i * scale;
        double end = (i + 1) * scale;
        if (end - begin < 1.0) { // enlarging: take the one source pixel under the centre
            const double centre = (begin + end) / 2;
            // With sourceSize 2 and size 5, pixel 2 covers [0.8, 1.2): its centre 1.0 picks source
            // pixel 1 at weight 1, and the min keeps the index below sourceSize.
            begin = std::min(std::floor(centre), sourceSize - 1.0);
            end = begin + 1;
        }
        Span& span = spans[static_cast<size_t>(i)];
        span.first = static_cast<int>(begin);
        const int last = std::min(static_cast<int>(std::ceil(end)), sourceSize);
        for (int s = span.first; s < last; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            span.weights.push_back(static_cast<float>(covered / (end - begin)));
        }
    }
    return spans;
}
} // namespace

GreyImage ScaleTo(const GreyImage& image, int width, int height)
{
    const std::vector<Span> across = Spans(image.width, width);
    const std::vector<Span> down = Spans(image.height, height);
    GreyImage wide(width, image.height, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& span = across[static_cast<size_t>(x)];
            float sum = 0;
            for (size_t k = 0; k < span.weights.size(); ++k)
                sum += span.weights[k] * image.at(span.first + static_cast<int>(k), y);
            wide.at(x, y) = sum;
        }
    }
    // This pass adds weighted rows into each output row, so `scaled` must start at 0.
    GreyImage scaled(width, height, 0.0f);
    for (int y = 0; y < height; ++y) {
        const Span& span = down[static_cast<size_t>(y)];
        for (size_t k = 0; k < span.weights.size(); ++k) {
            const float w = span.weights[k];
            const int sourceRow = span.first + static_cast<int>(k);
            for (int x = 0; x < width; ++x)
                scaled.at(x, y) += w * wide.at(x, sourceRow);
        }
    }
    return scaled;
}

GreyImage ImageWindow(const GreyImage& image, int left, int top, int width, int height, float fill)
{
    GreyImage window(width, height, fill);
    for (int y = 0; y < height; ++y) {
        const int sy = y + top;
        if (sy < 0 || sy >= image.height)
            continue;
        // When left is negative, starting x at -left keeps the source column at 0 or more; rows
        // outside the image are skipped and keep the fill.
        for (int x = std::max(0, -left); x < width && x + left < image.width; ++x)
            window.at(x, y) = image.at(x + left, sy);
    }
    return window;
}
