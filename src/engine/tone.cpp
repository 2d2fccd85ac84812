#include "engine/tone.h"

#include <algorithm>
#include <array>
#include <cmath>

int32_t LuminanceLimitForPercent(int percent)
{
    return percent * 2550;
}

int32_t AutomaticLuminanceLimit(const wxImage& image)
{
    std::array<int64_t, 256> histogram{};
    const unsigned char* rgb = image.GetData();
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < count; ++i, rgb += 3)
        ++histogram[static_cast<size_t>((LuminanceThousandths(rgb) + 500) / 1000)];

    double total = 0;
    double weighted = 0;
    for (int level = 0; level < 256; ++level) {
        total += static_cast<double>(histogram[static_cast<size_t>(level)]);
        weighted += static_cast<double>(level) * static_cast<double>(histogram[static_cast<size_t>(level)]);
    }
    // The split after `best` keeps the most variance between the classes; a picture of one
    // grey level has no split and is cut in the middle of the range.
    double below = 0;
    double belowWeighted = 0;
    double bestSpread = -1;
    int best = 127;
    for (int level = 0; level < 255; ++level) {
        below += static_cast<double>(histogram[static_cast<size_t>(level)]);
        belowWeighted += static_cast<double>(level) * static_cast<double>(histogram[static_cast<size_t>(level)]);
        const double above = total - below;
        if (below == 0 || above == 0)
            continue;
        const double meanBelow = belowWeighted / below;
        const double meanAbove = (weighted - belowWeighted) / above;
        const double spread = below * above * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (spread > bestSpread) {
            bestSpread = spread;
            best = level;
        }
    }
    // Black are the levels up to `best`, rounded as the histogram counted them.
    return best * 1000 + 500;
}

int PercentForLuminanceLimit(int32_t limit)
{
    return static_cast<int>((limit + 1275) / 2550);
}

DarknessTable::DarknessTable(bool invert)
{
    for (int i = 0; i < kSize; ++i) {
        // The middle of the luminance range that the entry stands for.
        const double luminance = std::min(255.0, ((i << kShift) + (1 << (kShift - 1))) / 1000.0);
        const double light = luminance / 255.0;
        m_values[i] = static_cast<float>(std::pow(invert ? light : 1.0 - light, 1.5));
    }
}
