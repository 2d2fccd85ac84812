// Scoring text art as a reader sees it against the picture it was made from:
//   - the grey drawing cropped to the text grid: one column per base character's advance,
//     one row per line box, the whole grid shifted up 0.4 line heights (the marks' ink sits
//     above the line);
//   - the picture's matching region (the cells' share of it, with the converter's border)
//     box-resized to the crop, its tones laid between the theme's text and ground greys
//     (on a dark theme light text draws the picture's light parts) and the border in the
//     ground's grey, as blank cells show;
//   - both blurred with a Gaussian of sigma 3 px at a 13 px font (scaled with the font
//     size), then compared by SSIM with a Gaussian window of sigma 4 px (same scaling).
#pragma once

#include "grey_image.h"
#include "rendered_art.h"

// Where the converter's cells lie on the picture: a cell every `stepX` pixels across and
// `stepY` down, 20 x 20 pixels each, on the picture with `margin` white columns left and
// right and white rows below (the converter's border).
struct CellGrid {
    int stepX = 6;
    int stepY = 20;
    int margin = 10;

    int Columns(int pictureWidth) const;
    int Rows(int pictureHeight) const;
};

constexpr double kBlurSigmaAt13 = 3;
constexpr double kWindowSigmaAt13 = 4;
constexpr double kInkShiftLines = 0.4;

// The part of `picture` the `columns` x `rows` cells stand for, each cell's step-sized
// share around its centre (the cell of column i reaches from x = i * stepX - margin to
// 20 pixels further in picture coordinates; its share is the stepX pixels around its
// centre), with `border` outside the picture.
GreyImage CellArea(const GreyImage& picture, const CellGrid& grid, int columns, int rows, float border = 255.0f);

// The drawing's text grid of `columns` x `rows` cells, shifted up by kInkShiftLines; what
// lies outside the drawing is the profile's ground.
GreyImage TextGridCrop(const RenderedArt& art, int columns, int rows, const RenderProfile& profile);

// The picture's cells as the profile's theme would show them, `width` x `height`.
GreyImage ThemedReference(const GreyImage& picture, const CellGrid& grid, int columns, int rows,
                          const RenderProfile& profile, int width, int height);

struct ReadingScores {
    double ssim = 0;
    // The same for a flat field of the crop's mean grey: what art that tells nothing but
    // the overall brightness would score (SSIM rewards matching brightness in the
    // picture's flat parts).
    double flat = 0;
};

// SSIM of the two (same size) after the viewing blur, both sigmas scaled to `fontPixels`.
ReadingScores ScoreReading(const GreyImage& reference, const GreyImage& crop, double fontPixels);
