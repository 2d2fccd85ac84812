/*
 * Scans a band of image rows for ink and turns the first and last rows with ink into overshoot
 * above and below a line box.
 */
#include "rendered_art.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kInkShare = 0.25;
}

RowReach InkReach(const GreyImage& image, int boxTop, int boxHeight, int bandTop, int bandBottom, double background,
                  double text)
{
    const double span = text - background;
    int first = -1, last = -1;
    for (int y = std::max(0, bandTop); y < std::min(image.height, bandBottom); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width && !ink; ++x)
            ink = span != 0 && (image.at(x, y) - background) / span >= kInkShare;
        if (ink) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    RowReach reach;
    if (first < 0)
        return reach;
    reach.up = std::max(0, boxTop - first);
    reach.down = std::max(0, last + 1 - (boxTop + boxHeight));
    return reach;
}
