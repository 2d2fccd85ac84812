// Figures comparing two grey images of the same size (0..255 scale).
#pragma once

#include "grey_image.h"

// Mean SSIM with a Gaussian window of `windowSigma` pixels (the usual one is 1.5) and
// constants C1 = (0.01 * 255)^2, C2 = (0.03 * 255)^2; 1 for identical images.
double MeanSsim(const GreyImage& a, const GreyImage& b, double windowSigma = 1.5);

// Pearson correlation of the pixel values: 1 when one image is a brightened or
// contrast-stretched copy of the other, 0 when unrelated; 0 when either is flat.
double Correlation(const GreyImage& a, const GreyImage& b);
