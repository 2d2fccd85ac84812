/*
 * Computes two figures comparing same-sized grey images. The first is a mean SSIM built from
 * Gaussian-blurred local means, squares and cross products. The second is a global Pearson
 * correlation taken in two passes over the pixels. Both index `b` by `a`'s pixel count, so `b`
 * must have at least as many pixels as `a`.
 */
#include "similarity_measures.h"

#include <cmath>

#include "gaussian_blur.h"

namespace {
// Pixelwise product, sized by `a`; once blurred, the products give the local E[a²], E[b²] and
// E[ab] that SSIM needs.
GreyImage Product(const GreyImage& a, const GreyImage& b)
{
    GreyImage p(a.width, a.height, 0.0f);
    for (size_t i = 0; i < a.pixels.size(); ++i)
        p.pixels[i] = a.pixels[i] * b.pixels[i];
    return p;
}
} // namespace

double MeanSsim(const GreyImage& a, const GreyImage& b, double windowSigma)
{
    const double c1 = (0.01 * 255) * (0.01 * 255);
    const double c2 = (0.03 * 255) * (0.03 * 255);
    const GreyImage meanA = GaussianBlur(a, windowSigma);
    const GreyImage meanB = GaussianBlur(b, windowSigma);
    const GreyImage meanAA = GaussianBlur(Product(a, a), windowSigma);
    const GreyImage meanBB = GaussianBlur(Product(b, b), windowSigma);
    const GreyImage meanAB = GaussianBlur(Product(a, b), windowSigma);
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const double ma = meanA.pixels[i];
        const double mb = meanB.pixels[i];
        // Local variance and covariance as E[x²] − E[x]², taken from the blurred products; e.g. ma
        // = 10 and meanAA = 130 give varA = 30.
        const double varA = meanAA.pixels[i] - ma * ma;
        const double varB = meanBB.pixels[i] - mb * mb;
        const double cov = meanAB.pixels[i] - ma * mb;
        sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (varA + varB + c2));
    }
    // Averages the per-pixel SSIM values; an empty image gives 0 rather than a division by zero.
    return a.pixels.empty() ? 0.0 : sum / static_cast<double>(a.pixels.size());
}

double Correlation(const GreyImage& a, const GreyImage& b)
{
    const double n = static_cast<double>(a.pixels.size());
    if (n == 0)
        return 0;
    double sumA = 0, sumB = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        sumA += a.pixels[i];
        sumB += b.pixels[i];
    }
    const double meanA = sumA / n, meanB = sumB / n;
    double aa = 0, bb = 0, ab = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const double da = a.pixels[i] - meanA, db = b.pixels[i] - meanB;
        aa += da * da;
        bb += db * db;
        ab += da * db;
    }
    // A flat image has zero spread (aa or bb is 0), so the result is 0 instead of a division by
    // zero; for two images with spread the result lies in −1..1.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}
