/*
 * Holds the helpers over run settings: the tint formula, the lookup of a fill choice by its
 * command-line name, the test of whether two runs make the same art, and the rules for inverted
 * reading and for fitting in the place's font.
 */
#include "engine/run_settings.h"

#include <cstdlib>

int TintThresholdForPosition(int position)
{
    // The start position 28 gives 27; the range 25..35 gives 30 down to 20.
    return std::abs(position - 55);
}

const FillChoice* FindFillChoice(const std::string& name)
{
    for (const FillChoice& choice : kFillChoices) {
        if (name == choice.name)
            return &choice;
    }
    return nullptr;
}

namespace {

bool SameTarget(const PasteTarget& a, const PasteTarget& b)
{
    // Targets match on their count of limits and on each limit's unit and maximum; entries past
    // limitCount are not compared.
    if (a.limitCount != b.limitCount)
        return false;
    for (int i = 0; i < a.limitCount; ++i) {
        if (a.limits[i].unit != b.limits[i].unit || a.limits[i].maximum != b.limits[i].maximum)
            return false;
    }
    return true;
}

} // namespace

bool MakeTheSameArt(const RunSettings& a, const RunSettings& b)
{
    return a.border == b.border && a.blur == b.blur && a.gridWidth == b.gridWidth &&
           a.gridHeight == b.gridHeight && a.reading == b.reading && a.detail == b.detail &&
           a.threshold == b.threshold && a.invert == b.invert && a.ground == b.ground && a.adjustments == b.adjustments && a.columns == b.columns && a.rows == b.rows && a.fontProfile == b.fontProfile &&
           a.frame == b.frame &&
           a.tintThreshold == b.tintThreshold && a.fillChar == b.fillChar && a.speedMode == b.speedMode &&
           a.blockMode == b.blockMode && a.splitLines == b.splitLines &&
           (!a.splitLines || a.splitMaximum == b.splitMaximum) && SameTarget(a.target, b.target);
}

bool ReadsInverted(PictureReading reading, bool invert, bool darkTheme)
{
    return reading != PictureReading::AsDrawn && invert != darkTheme;
}

void FitInThePlacesFont(RunSettings& settings)
{
    // A profile that was already chosen is kept, and As drawn is left without one.
    if (settings.reading != PictureReading::AsDrawn && !settings.fontProfile)
        settings.fontProfile = settings.target.profile;
}
