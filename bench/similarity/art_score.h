// Scoring rendered text art against the picture it was made from, as seen from a
// distance: both in grey, the picture's part that the art's cells stand for stretched
// onto the rendered art's size (the art's cells are 4 x 15 px where the picture's are
// 6 x 20, so the picture is squeezed across by about 11 % relative to its height), both
// blurred at viewing distance, then compared at a working scale where one pixel is one
// blur sigma: there the SSIM window (sigma 1.5 pixels) spans about a line and a half each
// way, so it weighs shapes the size of a few cells. Compared at the rendered size, the
// window would see only the blur's smooth ramps and SSIM would reward matching brightness
// alone (a blank art of a bright photo would score higher than a faithful one).
#pragma once

#include "grey_image.h"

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

// The blur of "viewing distance": a Gaussian with this many line heights as its sigma.
// Also the size of one pixel of the working scale.
constexpr double kViewingBlurLines = 0.5;

struct ArtScore {
    double ssim = 0;
    double correlation = 0;
};

// The part of `picture` the `columns` x `rows` cells stand for, each cell's step-sized
// share around its centre (the cell of column i reaches from x = i * stepX - margin to
// 20 pixels further in picture coordinates; its share is the stepX pixels around its
// centre), with white outside the picture.
GreyImage CellArea(const GreyImage& picture, const CellGrid& grid, int columns, int rows);

// The figures for art rendered as `art` with lines `lineHeight` pixels apart, of
// `picture` cut into `grid`. `columns` and `rows` are the art's cells.
ArtScore ScoreArt(const GreyImage& picture, const CellGrid& grid, int columns, int rows, const GreyImage& art,
                  int lineHeight);
