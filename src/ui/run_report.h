// What the window says when a run ends: the status bar's text, the count of characters,
// and the offer of the widest art that fits the paste target when a line does not.
#pragma once

#include <wx/string.h>

#include "engine/cell_tally.h"
#include "engine/paste_target.h"
#include "engine/run_settings.h"

struct RunOutcome {
    PictureReading reading = PictureReading::AsDrawn;
    double markCount = 0;
    double charCount = 0;
    CellTally cellTally;
    // The run did not reach its end: the user stopped it, or a line was longer than "Split
    // every x chars" allows (lineTooLong too).
    bool stopped = false;
    bool lineTooLong = false;
    int64_t percentReached = 0; // of a stopped run
    PasteTarget target = kPasteTargets[0];
    PasteBoxes boxes;
    int fittingColumns = -1; // see KrevoImgFrame::Art
    // The picture loaded with part of its data missing: the loader's sentence saying how much.
    wxString pictureWarning;
};

// "Finished: ..." or, for a run that the user or a line too long stopped, "Stopped: ..."; a complete
// run as drawn that came out mostly solid suggests Photo. For a target with limits, the
// number of boxes follows, and for a line longer than the target takes, which one it is
// and the widest art that fits.
wxString RunStatus(const RunOutcome& outcome);

// The sentence about a line longer than the target takes: which line, and the column
// count at which every line fits (0: none). `boxes` has an over-long line.
wxString OverLongLineSentence(const PasteBoxes& boxes, const PasteTarget& target, int columns);

// The Size group's count of the characters a run made, marks included.
wxString CharactersWithMarksText(double charCount);

// The label of the button that sets Columns to `columns`.
wxString FittingColumnsLabel(int columns);
