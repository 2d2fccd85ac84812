/*
 * Ties the converter's cell grid to regions of the source picture and the drawing's text grid, and
 * scores the two with blurred SSIM. ThemedReference retones the picture into the theme's grey
 * range, cuts the cells' region through CellArea and resizes it to the crop's size; TextGridCrop
 * cuts the drawing to the text grid; ScoreReading needs both at the same size.
 */
#include "art_score.h"

#include <algorithm>
#include <cmath>

#include "gaussian_blur.h"
#include "similarity_measures.h"

namespace {
constexpr int kCellSize = 20;
}

int CellGrid::Columns(int pictureWidth) const
{
    // A ceiling division of the width plus a margin on both sides: width 100, margin 10, step 6
    // gives (100 + 20 + 5) / 6 = 20 columns.
    return (pictureWidth + 2 * margin + stepX - 1) / stepX;
}

int CellGrid::Rows(int pictureHeight) const
{
    // The margin is added once, below only: height 100, margin 10, step 20 gives (100 + 10 + 19) /
    // 20 = 6 rows.
    return (pictureHeight + margin + stepY - 1) / stepY;
}

GreyImage CellArea(const GreyImage& picture, const CellGrid& grid, int columns, int rows, float border)
{
    // A cell's centre lies 10 px into it, so its share starts half a step before that, shifted by
    // the margin: 10 - 3 - 10 = -3 with the defaults, 3 px left of the picture, where the border
    // fills in.
    const int left = kCellSize / 2 - grid.stepX / 2 - grid.margin;
    const int top = kCellSize / 2 - grid.stepY / 2;
    return ImageWindow(picture, left, top, columns * grid.stepX, rows * grid.stepY, border);
}

GreyImage TextGridCrop(const RenderedArt& art, int columns, int rows, const RenderProfile& profile)
{
    const int left = static_cast<int>(std::lround(art.left));
    // The grid is moved up by 0.4 line pitches, 6 px at a 15 px pitch.
    const int top = static_cast<int>(std::lround(art.top - kInkShiftLines * art.pitch));
    const int width = std::max(1, static_cast<int>(std::lround(columns * art.advance)));
    const int height = std::max(1, static_cast<int>(std::lround(rows * art.pitch)));
    // Parts of the window outside the page take the ground's luma rather than white.
    return ImageWindow(art.page, left, top, width, height, static_cast<float>(profile.background.Luma()));
}

GreyImage ThemedReference(const GreyImage& picture, const CellGrid& grid, int columns, int rows,
                          const RenderProfile& profile, int width, int height)
{
    const double ground = profile.background.Luma();
    const double text = profile.text.Luma();
    const double dark = std::min(ground, text);
    const double light = std::max(ground, text);
    GreyImage toned = picture;
    for (float& p : toned.pixels)
        p = static_cast<float>(dark + p / 255.0 * (light - dark));
    return ScaleTo(CellArea(toned, grid, columns, rows, static_cast<float>(ground)), width, height);
}

ReadingScores ScoreReading(const GreyImage& reference, const GreyImage& crop, double fontPixels)
{
    // Both sigmas grow in proportion to the font: at 26 px the blur is 6 px and the window 8 px.
    const double scale = fontPixels / 13.0;
    const GreyImage seen = GaussianBlur(reference, kBlurSigmaAt13 * scale);
    ReadingScores scores;
    scores.ssim = MeanSsim(seen, GaussianBlur(crop, kBlurSigmaAt13 * scale), kWindowSigmaAt13 * scale);
    double sum = 0;
    for (float p : crop.pixels)
        sum += p;
    const GreyImage flat(crop.width, crop.height,
                         static_cast<float>(crop.pixels.empty() ? 0 : sum / static_cast<double>(crop.pixels.size())));
    scores.flat = MeanSsim(seen, flat, kWindowSigmaAt13 * scale);
    return scores;
}
