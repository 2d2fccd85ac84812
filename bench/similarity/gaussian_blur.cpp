/*
 * Blurs a grey image with a separable Gaussian: a normalised one-dimensional kernel is applied
 * along rows and then along columns, with edge pixels repeated beyond the borders.
 */
#include "gaussian_blur.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<float> Kernel(double sigma)
{
    // The kernel reaches 3 sigma either side: sigma 3 gives radius 9 and 19 weights.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[static_cast<size_t>(i + radius)] = static_cast<float>(w);
        sum += w;
    }
    // Normalising makes the weights sum to 1, so a flat image keeps its grey.
    for (float& w : kernel)
        w = static_cast<float>(w / sum);
    return kernel;
}

// One pass along rows (`horizontal`) or columns.
GreyImage Pass(const GreyImage& image, const std::vector<float>& kernel, bool horizontal)
{
    const int radius = static_cast<int>(kernel.size() / 2);
    GreyImage out(image.width, image.height, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                // Clamping repeats the border pixel for taps outside the image.
                const int sx = horizontal ? std::clamp(x + k, 0, image.width - 1) : x;
                const int sy = horizontal ? y : std::clamp(y + k, 0, image.height - 1);
                sum += kernel[static_cast<size_t>(k + radius)] * image.at(sx, sy);
            }
            out.at(x, y) = sum;
        }
    }
    return out;
}
} // namespace

GreyImage GaussianBlur(const GreyImage& image, double sigma)
{
    // A non-positive sigma or an empty image returns an unchanged copy.
    if (sigma <= 0 || image.width == 0 || image.height == 0)
        return image;
    const std::vector<float> kernel = Kernel(sigma);
    return Pass(Pass(image, kernel, true), kernel, false);
}
