// The text written for one cell of the grid, shared by the cell-by-cell walk and the
// parallel row walk.
#pragma once

#include <cstddef>

#include "engine/cell_fitting.h"

// The three marks added after a cell whose top row is mostly dark.
extern const wchar_t kTopEdgeSuffix[3];

// Longest text of one cell: the fitted marks and the top-edge suffix.
constexpr size_t kMaxCellTextWithSuffix = kMaxCellTextLength + 3;

// Whether a cell gets the top-edge suffix: more than width / 2.3 of its top row's pixels
// (9 or more of 20) have a red value below 255.
bool TopRowIsDark(const unsigned char* topLeft);

// The text of a fully dark cell: an all-black cell fitted, then the top-edge suffix.
size_t BuildSolidCellText(wchar_t fillChar, int tintThreshold, bool secondPass, wchar_t* out);

// The text of a whole cell that is fitted: its marks, then the suffix when its top row is
// mostly dark. Returns the length; every character but the first is a mark.
size_t FittedCellText(const unsigned char* topLeft, size_t stride, wchar_t fillChar, int tintThreshold,
                      bool secondPass, wchar_t* out);
