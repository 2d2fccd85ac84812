/*
 * Scales each colour byte through one 256-entry level table built from the settings.
 * MeasureLevelEnds fills a luminance histogram of the counted pixels and walks in from each end
 * until the left-out share is passed. AdjustmentTableFor chains stretch, brightness, contrast and
 * gamma for each level. AdjustPicture measures ends only with auto levels on, then writes in place
 * or into new pixel data. GammaForStep and StepForGamma convert between slider positions and gamma
 * on a log scale.
 */
#include "engine/picture_adjustments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/tone.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The steepest contrast: a step across a single level.
constexpr double kSteepestSlope = 255.0;

double Held(double level)
{
    return std::clamp(level, 0.0, 1.0);
}

// Contrast -100..100 as the slope of the levels about mid-grey: 0 (flat), 1 at 0, and a
// step at 100; the angle of the line turns evenly with the setting.
double ContrastSlope(int contrast)
{
    // The angle reaches a right angle at the maximum, where the tangent would be huge, so the step
    // is returned directly. Example: 0 gives tan(pi/4) = 1, -100 gives tan(0) = 0, 50 gives
    // tan(3pi/8), about 2.41.
    if (contrast >= kContrastRange.maximum)
        return kSteepestSlope;
    // Settings just below the maximum are capped to the same step slope.
    return std::min(kSteepestSlope, std::tan((contrast / 100.0 + 1.0) * kPi / 4.0));
}

} // namespace

LevelEnds MeasureLevelEnds(const wxImage& picture)
{
    // An unusable picture gives the default ends, so no stretch follows.
    if (!picture.IsOk())
        return {};
    std::array<int64_t, 256> histogram{};
    const unsigned char* rgb = picture.GetData();
    const unsigned char* alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
    const bool masked = picture.HasMask();
    const unsigned char maskRed = masked ? picture.GetMaskRed() : 0;
    const unsigned char maskGreen = masked ? picture.GetMaskGreen() : 0;
    const unsigned char maskBlue = masked ? picture.GetMaskBlue() : 0;
    // Multiplied as size_t so a large picture's pixel count cannot overflow int.
    const size_t count = static_cast<size_t>(picture.GetWidth()) * static_cast<size_t>(picture.GetHeight());
    int64_t counted = 0;
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        if (alpha && alpha[i] != wxIMAGE_ALPHA_OPAQUE)
            continue;
        if (masked && rgb[0] == maskRed && rgb[1] == maskGreen && rgb[2] == maskBlue)
            continue;
        // Rounds thousandths to the nearest whole level: 127499 goes to 127, 127500 to 128.
        ++histogram[static_cast<size_t>((LuminanceThousandths(rgb) + 500) / 1000)];
        ++counted;
    }
    if (counted == 0)
        return {};
    // The pixels at either end left out of the stretch.
    const auto outside = static_cast<int64_t>(std::floor(static_cast<double>(counted) * kLevelsLowShare));
    const auto outsideAbove =
        static_cast<int64_t>(std::floor(static_cast<double>(counted) * (1.0 - kLevelsHighShare)));
    LevelEnds ends;
    int64_t below = 0;
    for (int level = 0; level < 256; ++level) {
        below += histogram[static_cast<size_t>(level)];
        // Strictly greater, and outside is always below counted, so this loop always finds a
        // level.
        if (below > outside) {
            ends.low = level;
            break;
        }
    }
    int64_t above = 0;
    for (int level = 255; level >= 0; --level) {
        above += histogram[static_cast<size_t>(level)];
        if (above > outsideAbove) {
            ends.high = level;
            break;
        }
    }
    return ends;
}

AdjustmentTable AdjustmentTableFor(const PictureAdjustments& adjustments, LevelEnds ends)
{
    // Equal ends (a flat picture) would divide by zero below, so they turn the stretch off.
    const bool stretch = adjustments.autoLevels && ends.high > ends.low;
    const double slope = ContrastSlope(adjustments.contrast);
    const double gamma = std::clamp(adjustments.gamma, kGammaMinimum, kGammaMaximum);
    AdjustmentTable table{};
    for (int level = 0; level < 256; ++level) {
        // Example, ends {20, 220}: level 120 becomes 100 / 200 = 0.5, and level 10 is held at 0.
        double x = stretch ? Held((level - ends.low) / static_cast<double>(ends.high - ends.low)) : level / 255.0;
        x = Held(x + adjustments.brightness / 100.0);
        x = Held((x - 0.5) * slope + 0.5);
        // x stays within 0..1 here, so the power does too; gamma above 1 lightens.
        x = std::pow(x, 1.0 / gamma);
        table[static_cast<size_t>(level)] = static_cast<unsigned char>(std::lround(x * 255.0));
    }
    return table;
}

void AdjustPicture(wxImage& picture, const PictureAdjustments& adjustments)
{
    if (!picture.IsOk() || !adjustments.IsSet())
        return;
    const AdjustmentTable table =
        AdjustmentTableFor(adjustments, adjustments.autoLevels ? MeasureLevelEnds(picture) : LevelEnds{});
    if (picture.HasMask())
        picture.InitAlpha();
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Unshared data is written in place; its alpha is left as it is.
    if (picture.GetRefData()->GetRefCount() == 1) {
        unsigned char* rgb = picture.GetData();
        for (size_t i = 0; i < 3 * pixels; ++i)
            rgb[i] = table[rgb[i]];
        return;
    }
    // Shared data is looked up into new pixel data in one pass, rather than copied first and
    // then looked up in place: the images sharing the old data keep their pixels.
    wxImage adjusted(width, height, false);
    const unsigned char* from = picture.GetData();
    unsigned char* to = adjusted.GetData();
    for (size_t i = 0; i < 3 * pixels; ++i)
        to[i] = table[from[i]];
    if (picture.HasAlpha()) {
        adjusted.SetAlpha();
        std::copy(picture.GetAlpha(), picture.GetAlpha() + pixels, adjusted.GetAlpha());
    }
    picture = adjusted;
}

double GammaForStep(int step)
{
    // Step 0 is exactly 1, without rounding through the power.
    if (step == 0)
        return 1.0;
    // Example: step 50 gives share 0.5, so gamma is the square root of kGammaMaximum; negative
    // steps give its reciprocal powers.
    const double share = static_cast<double>(std::clamp<long>(step, kGammaStepRange.minimum, kGammaStepRange.maximum)) /
                         static_cast<double>(kGammaStepRange.maximum);
    return std::pow(kGammaMaximum, share);
}

int StepForGamma(double gamma)
{
    const double held = std::clamp(gamma, kGammaMinimum, kGammaMaximum);
    // The inverse of GammaForStep, rounded to the nearest step: kGammaMaximum gives 100.
    return static_cast<int>(std::lround(std::log(held) / std::log(kGammaMaximum) * kGammaStepRange.maximum));
}
