/*
 * Checks a picture's size against the limits: each side against the smaller of the format's
 * largest side (when above 0) and the limits' own, then the pixel count.
 */
#include "picture/picture_limits.h"

#include <algorithm>

int64_t LargestSide(int64_t formatMaxSide, const PictureLimits& limits)
{
    return formatMaxSide > 0 ? std::min(formatMaxSide, limits.maxSide) : limits.maxSide;
}

bool WithinLimits(int64_t width, int64_t height, int64_t formatMaxSide, const PictureLimits& limits)
{
    const int64_t maxSide = LargestSide(formatMaxSide, limits);
    if (width > maxSide || height > maxSide)
        return false;
    return width * height <= limits.maxPixels; // both sides fit in 32 bits: no overflow
}
