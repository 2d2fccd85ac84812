// The text written for one cell of the grid, shared by the cell-by-cell walk and the
// parallel row walk.
#pragma once

#include <cstddef>

#include "engine/cell_fitting.h"
#include "engine/cell_source.h"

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

// How the cells of a run are written, as the settings stand when a cell is written.
struct CellRules {
    bool speed;       // "Improve speed (lower quality)": blank and solid cells take the quick way
    wchar_t fill;     // the fill character
    int threshold;    // the tint threshold
    bool secondPass;  // fitted cells get their second pass (left out once a stop is asked)
};

enum class GridCellText {
    Written, // the cell's text is in `out`
    Solid,   // a fully dark cell in speed mode: its text is the run's solid-cell text
};

// The text of the grid cell whose top-left corner is (x, y) in `cells`. A cell that does
// not fit whole is the fill character alone; in speed mode a blank cell is too, and a
// fully dark one is Solid (nothing is written). Otherwise the cell is fitted. For Written,
// `out` (room for kMaxCellTextWithSuffix characters) holds `length` characters, every one
// but the first a mark.
GridCellText WriteGridCell(const CellSource& cells, int x, int y, const CellRules& rules, CellSource::Scratch& scratch,
                       wchar_t* out, size_t& length);
