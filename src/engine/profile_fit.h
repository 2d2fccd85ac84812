// Fitting marks to a picture where they will be seen: in the font of a profile, each mark
// where that font draws it on the base character and on the marks before it in the stack.
//
// A row of cells is laid out as the line will be drawn: cell i takes the base character's
// advance from i times that advance on, the line box the profile's line height. The
// picture's darkness is box-resized onto that line (cell i shows the picture's columns of
// cell i), and marks are added to each cell one at a time, always the one that brings the
// painted darkness closest to the picture's as a reader sees both, blurred over a few
// pixels (a Gaussian scaled with the font), until the best one gains less than the cost of
// a mark. The cells to the right are taken to come out as the picture: the error counts
// the picture's darkness of a cell only once that cell is being fitted, and ink reaching
// into cells not yet fitted is kept for them. A mark that would reach more than a little past the
// line box (stacks grow out of it in stacking fonts) is not taken, nor one that takes a width
// of its own in the font, nor more than the profile allows on one base. Where the line is
// pasted into a place with limits, its marks are shared out so that the whole line fits:
// a cell may take at most twice its share of what the line has left, and never so much
// that the cells after it could not have their base characters. In a font that
// draws marks of a side on one spot, a mark placed again adds nothing and is not taken.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/cell_source.h"
#include "engine/font_profile.h"
#include "engine/image_preparation.h"
#include "engine/paste_target.h"
#include "engine/tone.h"

// How far ink may reach past the line box, above and below, in pixels, before a reader sees
// it in the next line; the fit keeps stacks one pixel inside that, for the pixel the
// stacking model can be off by.
constexpr int kLineBoxSpill = 2;
constexpr int kStackRoom = kLineBoxSpill - 1;

// How dark each picture pixel is for the fit: its darkness from its luminance, or, for
// Black and white, 1 below the luminance limit and 0 above it.
struct ProfileFitTone {
    bool invert = false;
    bool blackAndWhite = false;
    int32_t luminanceLimit = 0;
};

// The picture rows below the top of a row of cells that its fit reads: the row's own and
// those the line's spill below it stands for.
int ProfileFitRowsRead(const CellSteps& steps, const MeasuredFontProfile& profile);

class ProfileFitRows {
public:
    ProfileFitRows(const CellSource& cells, const CellSteps& steps, const MeasuredFontProfile& profile,
                   const ProfileFitTone& tone, float markCost, int mostMarks,
                   const PasteTarget& lineTarget = kPasteTargets[0]);

    // Starts the row of cells whose top is at `y`.
    void BeginRow(int y);

    // The text of the cell at column `x` of the row begun last (cells left to right):
    // `fill`, then the chosen marks in the order they stack. Returns the length (at most
    // 1 + kMostMarksOnABase).
    size_t FitCell(int x, wchar_t fill, wchar_t* out);

private:
    // Painted and aimed-at darkness on the line, row `v` (from -kLineBoxSpill) and
    // column `u` (from -m_margin).
    size_t Pixel(int u, int v) const;
    // Adds the glyph's ink at (left, top) on the line to the painting, or only works out how
    // much closer it brings the blurred painting to the blurred picture (`apply` false).
    // `selfEnergy` is the glyph's ink against itself through the error's kernel.
    float Paint(const uint8_t* ink, int left, int top, int width, int height, float selfEnergy, bool apply);
    // Adds `change` (width x height at left, top on the line) to the error, through the
    // kernel into the residual.
    void SpreadError(const float* change, int left, int top, int width, int height);
    float SelfEnergy(const uint8_t* ink, int width, int height) const;
    // Counts the picture's darkness of line columns [from, to) in the error.
    void TakeTarget(int from, int to);
    // The most marks the cell about to be fitted may take for the line to fit the place.
    int MarksTheLineAllows(wchar_t fill);
    // Counts a fitted cell of `marks` marks against the line's limits.
    void SpendOnLine(int marks);

    const CellSource& m_cells;
    const CellSteps m_steps;
    const MeasuredFontProfile& m_profile;
    const ProfileFitTone m_tone;
    const DarknessTable m_darkness;
    const float m_markCost;
    const int m_mostMarks;
    const PasteTarget m_lineTarget;
    int m_cellsInRow = 0;
    int m_cellsLeft = 0;    // in the row, the cell being fitted among them
    long m_lineLeft[2] = {}; // of each limit of the place, for the rest of the line
    // The length in each limit's unit of a cell of the fill with n marks (n up to
    // kMostMarksOnABase), for the fill m_costFill.
    wchar_t m_costFill = 0;
    long m_cellLength[2][kMostMarksOnABase + 1] = {};
    int m_margin = 0;      // pixels left and right of the line for ink that reaches past it
    int m_lineWidth = 0;   // pixels of the line, margins included
    int m_lineHeight = 0;  // rows of the line box and the spill above and below
    int m_targetTaken = 0; // line columns (from the left margin) whose picture is in the error
    // The error's kernel: the reader's blur taken twice (a Gaussian sqrt(2) times as wide),
    // one side of it from its centre.
    std::vector<float> m_kernel;
    int m_kernelRadius = 0;
    float m_baseSelfEnergy = 0;
    float m_markSelfEnergy[22] = {};
    std::vector<float> m_painted;
    std::vector<float> m_target;
    // The error (painted less aimed at) through the kernel, on every pixel of the line.
    std::vector<float> m_residual;
    // The picture's darkness added up on each pixel of the line, and how many of its pixels
    // fell there (kept between rows so that a row allocates nothing).
    std::vector<float> m_pictureSum;
    std::vector<float> m_pictureCount;
    std::vector<float> m_change;
    std::vector<float> m_spread;
    std::vector<unsigned char> m_rowScratch;
};
