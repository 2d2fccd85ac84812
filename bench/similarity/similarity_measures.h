// Figures comparing two grey images of the same size (0..255 scale).
#pragma once

#include "grey_image.h"

// Mean SSIM with the usual Gaussian window (sigma 1.5 pixels) and constants
// C1 = (0.01 * 255)^2, C2 = (0.03 * 255)^2; 1 for identical images.
double MeanSsim(const GreyImage& a, const GreyImage& b);

// Pearson correlation of the pixel values: 1 when one image is a brightened or
// contrast-stretched copy of the other, 0 when unrelated; 0 when either is flat.
double Correlation(const GreyImage& a, const GreyImage& b);
