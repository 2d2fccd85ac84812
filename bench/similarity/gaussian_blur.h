// Gaussian blur of a grey image, separable, with the edges extended (the nearest edge
// pixel stands for pixels outside).
#pragma once

#include "grey_image.h"

// Blurred with standard deviation `sigma` pixels; the kernel reaches 3 sigma each side.
// A sigma of 0 or less returns the image unchanged.
GreyImage GaussianBlur(const GreyImage& image, double sigma);
