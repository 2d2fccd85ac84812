// Brightness, contrast, gamma and auto levels applied to a picture's colour channels
// before it is read: one 256-entry table per picture, built from the settings and, for
// auto levels, from the picture's own darkest and lightest levels. The run, the image
// pane's reading and the command line all go through AdjustPicture.
#pragma once

#include <array>

#include <wx/image.h>

#include "engine/run_settings.h"

// Auto levels stretches the luminance between these shares of the picture's pixels (the
// darkest 1 % become black, the lightest 1 % white), so a few stray pixels do not hold the
// stretch back.
constexpr double kLevelsLowShare = 0.01;
constexpr double kLevelsHighShare = 0.99;

// The luminance levels (0 to 255) that auto levels stretches to black and to white.
struct LevelEnds {
    int low = 0;
    int high = 255;
};

// The luminance at kLevelsLowShare and kLevelsHighShare of the opaque pixels of `picture`
// (those of its mask colour and those not fully opaque are left out: what they become is
// the transparent ground's). {0, 255} when no pixel counts.
LevelEnds MeasureLevelEnds(const wxImage& picture);

// The level each level becomes: stretched from `ends` to 0..255 (with auto levels and
// `ends` apart), shifted by the brightness, scaled about mid-grey by the contrast and
// raised to 1 / gamma, in that order, each step held within 0..255.
using AdjustmentTable = std::array<unsigned char, 256>;
AdjustmentTable AdjustmentTableFor(const PictureAdjustments& adjustments, LevelEnds ends);

// Applies `adjustments` to the red, green and blue of every pixel of `picture`, auto levels
// measured on `picture` itself. Nothing is done, and nothing copied, when no adjustment is
// set. Otherwise a mask colour becomes transparency first (the adjusted colours could meet
// it), and pixel data `picture` shares with other wxImage values is not written: it gets
// new data (alpha kept) in its place.
void AdjustPicture(wxImage& picture, const PictureAdjustments& adjustments);

// The window's gamma slider: positions -100..100 stand for kGammaMinimum..kGammaMaximum on
// a logarithmic scale, 0 for gamma 1, so darkening and lightening get equal room.
constexpr SettingRange kGammaStepRange{-100, 100};
double GammaForStep(int step);
int StepForGamma(double gamma);
