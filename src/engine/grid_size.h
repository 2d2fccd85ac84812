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

// The most memory a run on a scaled picture may take: the picture it was scaled from, the
// scaled picture and its working copies, and the art's text. With the decoded picture's own
// budget this keeps a run on any picture within 1.5 GB.
constexpr int64_t kScaledRunMemoryBudget = int64_t{1} << 30;

// What a run of `settings` on a `width` x `height` picture is expected to hold at its peak
// when the picture is scaled for Columns and Rows (0 when it is not scaled): every pixel
// counted with an alpha channel, a blur's copies included, and a generous share of text for
// every cell. It errs on the high side, so that a size it lets through fits.
int64_t ScaledRunMemory(int width, int height, const PictureSettings& settings);

// Why `width` x `height` cannot be scaled for the Columns and Rows of `settings` (the
// scaled picture would pass kMaxScaledPixels, or the run kScaledRunMemoryBudget), in the
// user's words, naming the most columns (or rows) that fit; empty when it can.
wxString ScaledSizeProblem(int width, int height, const PictureSettings& settings);

// ScaledSizeProblem for `picture` once cropped and turned by `settings.frame` (an image
// that IsOk()): what a run of it with `settings` meets.
wxString FramedSizeProblem(const wxImage& picture, const PictureSettings& settings);

// `picture` scaled to ScaledPictureSize (area averaging when it shrinks), or itself when
// no size is asked for or the size is its own.
wxImage ScaleForGrid(const wxImage& picture, const PictureSettings& settings);
