// Photo: each cell gets the marks that bring the darkness its glyph paints closest to the
// picture's darkness. The ink of a mark is read from its footprint (1 - grey / 255 at
// every pixel it lists, beyond what the dot paints there); the base character paints its
// dot. A pixel is painted as dark as the ink on it adds up to, at most 1.
//
// The painting is compared with the picture block by block: blocks a few pixels wide and
// about five rows high, on a grid fixed to the picture, each judged by its mean darkness
// (the eye sees the art from a distance, where single pixels of a mark do not count).
// Marks are added one at a time, always the one that lowers the squared difference of the
// blocks' means (weighted by their sizes) most, each at most kMostRepeats times, until
// the best one lowers it by less than the cost of a mark.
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
    float& Painted(int row, int x) { return m_painted[static_cast<size_t>(row + 1) * m_width + static_cast<size_t>(x)]; }
    size_t Block(int band, int column) const
    {
        return static_cast<size_t>(band) * m_blockColumns + static_cast<size_t>(column);
    }

    const CellSource& m_cells;
    const DarknessTable m_darkness;
    const float m_markCost;
    const size_t m_width;
    // What is painted on rows -1 .. 17 of the current row of cells, relative to its top.
    std::vector<float> m_painted;
    // Blocks of pixels along the row: their target and painted darkness, added up, and
    // how many pixels each holds.
    const size_t m_blockColumns;
    std::vector<float> m_blockTarget;
    std::vector<float> m_blockPainted;
    std::vector<float> m_blockPixels;
    std::vector<unsigned char> m_rowScratch;
};
