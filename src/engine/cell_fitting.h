// Turning one 20 x 20 cell of the prepared picture into its text: the fill character
// followed by every combining mark whose footprint covers more dark pixels of the cell
// than the tint threshold.
#pragma once

#include <cstddef>

#include "engine/footprint_table.h"

constexpr int kCellSize = 20;
static_assert(kCellSize == kFootprintMaskSide, "footprint masks must cover one cell");

// The fill character and at most 22 + 22 + 20 marks.
constexpr size_t kMaxCellTextLength = 1 + 2 * kFootprintCount + kSecondPassCount;
static_assert(kMaxCellTextLength == 65, "fill character and up to 64 marks");

// Fits the 20 x 20 cell whose pixel (0, 0) is at `topLeft`, in RGB rows of 3 bytes per
// pixel that lie `stride` bytes apart. A pixel is dark when none of its three values is
// 255, and a mark passes when more than `tintThreshold` of its tested footprint
// positions are dark.
//
// Writes to `out` (room for kMaxCellTextLength characters, no terminating zero):
// `fillChar`, the passing marks of the main list in list order and, when `secondPass` is
// set, those marks once more followed by the passing marks of the second-pass list.
// Returns the number of characters written. Reads no settings and, once the footprint
// masks exist (the first call builds them), allocates nothing.
size_t FitCellPixels(const unsigned char* topLeft, size_t stride, wchar_t fillChar,
                     int tintThreshold, bool secondPass, wchar_t* out);

// The same fit against the footprints of `table` instead of the glyph footprint table.
size_t FitCellPixels(const FootprintMaskTable& table, const unsigned char* topLeft, size_t stride,
                     wchar_t fillChar, int tintThreshold, bool secondPass, wchar_t* out);

// The same fit in plain C++, one pixel and one bit at a time, for any processor.
// FitCellPixels uses the processor's vector and bit-count instructions where it can and
// gives the same results.
size_t FitCellPixelsPortable(const unsigned char* topLeft, size_t stride, wchar_t fillChar,
                             int tintThreshold, bool secondPass, wchar_t* out);
