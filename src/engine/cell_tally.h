// The whole cells of a run's grid and the fully dark ones among them, and what counts as
// a mostly solid picture.
#pragma once

struct CellTally {
    // Whole cells written; a cell that reaches past the picture's edge is not counted.
    double cells = 0;
    // Of those, the cells the quick cell test takes as fully dark, on the pixels as the
    // reading sees them (as drawn: the picture; Black and white: the split). Photo does
    // not split its cells into dark and white and counts none.
    double solidCells = 0;

    CellTally& operator+=(const CellTally& other)
    {
        cells += other.cells;
        solidCells += other.solidCells;
        return *this;
    }
};

// The share of solid cells from which a picture read as drawn is mostly solid: it was
// probably a photo or a dark painting, and comes out as a block of ink.
constexpr double kMostlySolidShare = 0.85;

inline bool IsMostlySolid(const CellTally& tally)
{
    return tally.cells > 0 && tally.solidCells >= kMostlySolidShare * tally.cells;
}
