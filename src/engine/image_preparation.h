// Turning the shown picture into the working image of a conversion: white border, blur,
// flattening of transparency, the spacing of the 20 x 20 pixel cell grid and the quick
// cell test of speed mode.
#pragma once

#include <cstddef>

#include <wx/image.h>

#include "engine/run_settings.h"

// The white border: columns on each side, rows at the bottom only.
constexpr int kBorderWidth = 10;
constexpr int kBorderHeight = 10;

// Spacing of the cell grid in pixels. Cells are 20 x 20, so a horizontal step below 20
// makes neighbouring cells of a row overlap and a vertical step above 20 skips the image
// rows between two cell rows.
struct CellSteps {
    int horizontal;
    int vertical;
};

// Steps for the grid's width and height settings (90 to 180; 180 is the finest grid):
// with k = |180 - value| / 10 (integer division), horizontal = k + 6 and
// vertical = the integer part of k * 3.5 + 20. The estimate label uses the same steps.
CellSteps ComputeCellSteps(int gridWidth, int gridHeight);

struct PictureSettings;
// The steps a run with `settings` walks the picture by: those above, or with a font profile
// the horizontal step of the width setting and a vertical step that gives the cells the
// proportions of the profile's lines (its line height over the full stop's advance), scaled
// by the height setting as the width setting scales the horizontal one.
CellSteps CellStepsFor(const PictureSettings& settings);

// Box blur of radius 5 over the colour channels and the alpha channel, written into
// `image` itself (its pixels are copied first only when they are shared with another
// image).
void BlurImageInPlace(wxImage& image);

// Every pixel whose alpha is below 255 becomes opaque white (or black, by `ground`); opaque
// pixels keep their colour. An image without an alpha channel is left alone. Pixel data
// shared with other wxImage values is copied before it is written, so those keep their pixels.
void FlattenTransparency(wxImage& image, TransparentGround ground = TransparentGround::White);
// The ground Auto takes for `image`: black when its visible ink (its pixels weighed by their
// opacity) is light on average, white otherwise (and for an image without transparency).
TransparentGround GroundFor(const wxImage& image);

// The working image before its transparency is flattened: the source, then the white
// border if `border`, then the blur if `blur`. The caller flattens the transparency
// afterwards with FlattenTransparency.
//
// The border makes the image 20 pixels wider and 10 taller: the picture sits at column
// 10, row 0, with 10 white columns on either side and 10 white rows below. An alpha
// channel is kept for the picture's pixels and the border is opaque. Note that pixels of
// a mask colour are not pasted, so they come out white and the bordered image has no
// mask.
wxImage PrepareWorkingImage(const wxImage& source, bool border, bool blur);

// What a run reads its cells from: `image`, with `margin` white columns read on either
// side of it and white rows below it. With a border but no blur the border is left
// virtual and the source itself is read in place (margin 10); the blur mixes the border
// into the picture, so then the border is made for real (margin 0). Transparency is not
// flattened yet.
struct WorkingPicture {
    wxImage image;
    int margin = 0;
};
WorkingPicture ChooseWorkingPicture(const wxImage& source, bool border, bool blur);

// Results of the quick cell test.
enum CellKind {
    kCellMixed = 0,
    kCellBlank = 1,  // nearly all white
    kCellSolid = 2,  // nearly all dark
};

// Quick cell test on pixels read in place: counts white (red == 255) and dark pixels row
// by row, left to right, and after each pixel returns kCellSolid once dark > w*h - 50,
// else kCellBlank once white > w*h - 50, else kCellMixed once both are above 5. A scan
// that ends undecided gives kCellMixed. `topLeft` points at the red byte of the cell's
// top-left pixel in RGB data (3 bytes per pixel), `stride` is the number of bytes from
// one image row to the next. A height of 0 or less stands for the empty cell, which is
// mixed.
int ClassifyCellPixels(const unsigned char* topLeft, size_t stride, int width, int height);
