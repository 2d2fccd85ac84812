// One cell of the working image, read step by step on wxImage values, as the literal
// conversion reads it: the cut and the quick cell test of speed mode. The run reads its
// cells in place (ClassifyCellPixels) and is checked against these.
#pragma once

#include <wx/image.h>

#include "engine/image_preparation.h"

// The 20 x 20 cell whose top-left corner is (x, y), or an empty image (wxImage(), which
// is not IsOk() and has no pixels) when the cell reaches past the right or bottom edge.
// Test IsOk() before asking an empty cell for its size: wxImage asserts otherwise.
inline wxImage CutCell(const wxImage& working, int x, int y)
{
    const int side = 20;
    if (!working.IsOk() || x < 0 || y < 0 || x + side > working.GetWidth() || y + side > working.GetHeight())
        return wxImage();
    return working.GetSubImage(wxRect(x, y, side, side));
}

// The quick cell test one pixel at a time with GetRed: white (red 255) and dark pixels are
// counted row by row, left to right, and after each pixel the cell is solid once more than
// its area less 50 are dark, else blank once more than that are white, else mixed once
// both counts are above 5. An empty cell, or a scan that ends undecided, is mixed.
inline int ClassifyCell(wxImage cell)
{
    if (!cell.IsOk())
        return kCellMixed;
    const int width = cell.GetWidth();
    const int height = cell.GetHeight();
    const int limit = width * height - 50;
    int dark = 0;
    int white = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (cell.GetRed(x, y) == 255)
                ++white;
            else
                ++dark;
            if (dark > limit)
                return kCellSolid;
            if (white > limit)
                return kCellBlank;
            if (dark > 5 && white > 5)
                return kCellMixed;
        }
    }
    return kCellMixed;
}
