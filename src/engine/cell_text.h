// The text written for one cell of the grid, shared by the cell-by-cell walk and the
// parallel row walk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <wx/image.h>

#include "engine/cell_fitting.h"
#include "engine/best_fit.h"
#include "engine/cell_source.h"
#include "engine/cell_tally.h"
#include "engine/profile_fit.h"
#include "engine/run_settings.h"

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

// How a run reads the picture's pixels, fixed when it starts.
struct PictureRules {
    PictureReading reading = PictureReading::AsDrawn;
    // Black and white: pixels whose luminance (in thousandths) is below this are black.
    int32_t luminanceLimit = 0;
    bool invert = false;
    // Photo: the cost of one mark.
    float markCost = 0;
    // The fully dark cells are counted too (the quick cell test runs on every whole cell).
    bool countSolidCells = false;
    // Photo and Black and white fitted in a font profile's font: the profile, the steps the
    // grid walks by and the marks its place keeps on a base; null for the footprint table.
    const MeasuredFontProfile* profile = nullptr;
    CellSteps steps{0, 0};
    int mostMarks = kMostMarksOnABase;
    // Where the lines are pasted (with a profile): each line fits what it takes.
    PasteTarget lineTarget = kPasteTargets[0];
};

// The rules for `settings` on the picture `cells` reads (the automatic threshold of Black
// and white looks at every pixel of `picture`).
PictureRules PictureRulesFor(const PictureSettings& settings, const wxImage& picture);

// The picture rows below the top of a row of cells that writing the row reads: the cells'
// own 20, or more where the cells are fitted in a font.
int PictureRowsOfACellRow(const PictureRules& rules);

// Longest text of one grid cell, whatever the reading.
constexpr size_t kMaxGridCellTextLength =
    std::max({kMaxCellTextWithSuffix, kMaxBestFitTextLength, static_cast<size_t>(1 + kMostMarksOnABase)});

// Writes the cells of the grid, one row at a time, left to right; one object per thread.
class GridCellWriter {
public:
    GridCellWriter(const CellSource& cells, const PictureRules& rules);

    // Starts the row of cells whose top is at `y`.
    void BeginRow(int y);

    // The text of the grid cell whose top-left corner is (x, y) in the row begun last. A
    // cell that does not fit whole is the fill character alone. As drawn (and in Black and
    // white, on the cell split into black and white): in speed mode a blank cell is the
    // fill character alone too, and a fully dark one is Solid (nothing is written);
    // otherwise the cell is fitted. Photo fits by best fit and ignores speed mode. For
    // Written, `out` (room for kMaxGridCellTextLength characters) holds `length`
    // characters, every one but the first a mark.
    GridCellText Write(int x, int y, const CellRules& rules, wchar_t* out, size_t& length);

    // The cells written since the last call, or since the writer was made (see CellTally;
    // a fully dark cell counts whether or not speed mode is on).
    CellTally TakeTally();

private:
    const CellSource& m_cells;
    const PictureRules m_rules;
    CellSource::Scratch m_scratch = {};
    std::unique_ptr<BestFitRows> m_bestFit;
    std::unique_ptr<ProfileFitRows> m_profileFit;
    CellTally m_tally;
};
