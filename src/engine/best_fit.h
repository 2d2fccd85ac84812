// Photo: each cell gets the marks that bring the darkness its glyph paints closest to the
// picture's darkness. The ink of a mark is read from its footprint (1 - grey / 255 at
// every pixel it lists); the base character paints its dot. Marks are added one at a time,
// always the one that lowers the squared difference most, each at most kMostRepeats
// times, until the best one lowers it by less than the cost of a mark. Painted darkness is
// the sum of the ink on a pixel, at most 1.
//
// Neighbouring cells of a row overlap (their left edges are a few pixels apart), so what
// a cell paints is kept for the cells after it in the row; rows of cells do not overlap,
// so each row starts unpainted and rows can be fitted in any order or at once.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/cell_source.h"
#include "engine/footprint_table.h"
#include "engine/tone.h"

constexpr int kMostRepeats = 5;
// The base character and every mark repeated the most times.
constexpr size_t kMaxBestFitTextLength = 1 + static_cast<size_t>(kFootprintCount) * kMostRepeats;

// The cost of one mark for a Detail setting (kDetailRange): from high at 0 (few marks)
// to almost nothing at 100 (every mark that helps).
float MarkCostForDetail(int detail);

// Fits the cells of one row after another; one object per thread.
class BestFitRows {
public:
    BestFitRows(const CellSource& cells, bool invert, float markCost);

    // Starts the row of cells whose top is at `y`: the target darkness of its pixels,
    // nothing painted yet.
    void BeginRow(int y);

    // The text of the whole cell at column `x` of the row begun last, `fill` first, then
    // the chosen marks in footprint table order, repeats side by side. Cells of a row must
    // come left to right. Returns the length (at most kMaxBestFitTextLength).
    size_t FitCell(int x, wchar_t fill, wchar_t* out);

private:
    float& Target(int row, int x) { return m_target[static_cast<size_t>(row + 1) * m_width + static_cast<size_t>(x)]; }
    float& Painted(int row, int x) { return m_painted[static_cast<size_t>(row + 1) * m_width + static_cast<size_t>(x)]; }

    const CellSource& m_cells;
    const DarknessTable m_darkness;
    const float m_markCost;
    const size_t m_width;
    // Rows -1 .. 17 of the current row of cells, relative to its top.
    std::vector<float> m_target;
    std::vector<float> m_painted;
    // Scratch for building the target.
    std::vector<float> m_dark;
    std::vector<unsigned char> m_rowScratch;
};
