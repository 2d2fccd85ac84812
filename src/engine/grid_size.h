// The art's size in characters: how many cells a row and how many rows the grid has for
// a picture, and the picture scaled so that the grid has the size asked for.
#pragma once

#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/run_settings.h"

struct GridSize {
    int columns = 0; // cells in a row, the ones cut off at the right edge included
    int rows = 0;
};

// The grid the run walks for a picture of `width` x `height` pixels with `settings`
// (border and cell steps; the Columns and Rows settings are not applied here).
GridSize GridSizeOf(int width, int height, const PictureSettings& settings);

// The size the picture is scaled to for the Columns and Rows of `settings`, keeping its
// aspect: the largest size whose grid has exactly `columns` cells a row (or exactly `rows`
// rows; with both, no more of either). Without either, the picture's own size. Never less
// than 1 x 1.
wxSize ScaledPictureSize(int width, int height, const PictureSettings& settings);

// The most pixels a picture may be scaled up to for Columns and Rows: a wxImage counts
// its bytes (three a pixel) in an int, and the run needs the scaled picture in memory.
constexpr int64_t kMaxScaledPixels = 600000000;

// Why `width` x `height` cannot be scaled for the Columns and Rows of `settings` (the
// scaled picture would pass kMaxScaledPixels), in the user's words; empty when it can.
wxString ScaledSizeProblem(int width, int height, const PictureSettings& settings);

// ScaledSizeProblem for `picture` once cropped and turned by `settings.frame` (an image
// that IsOk()): what a run of it with `settings` meets.
wxString FramedSizeProblem(const wxImage& picture, const PictureSettings& settings);

// `picture` scaled to ScaledPictureSize (area averaging when it shrinks), or itself when
// no size is asked for or the size is its own.
wxImage ScaleForGrid(const wxImage& picture, const PictureSettings& settings);
