// What one conversion reads and writes as it goes: the fill character and the threshold,
// which the window may change between two reads, the flags that steer the run, and the
// text and counters it builds.
#pragma once

#include <wx/string.h>

#include "engine/cell_tally.h"
#include "engine/run_settings.h"

struct RunState {
    // Base character of every cell; trailing ones are trimmed at a row end unless Block
    // Mode is on. One of the fill choices.
    wchar_t fillChar = kFillChoices[0].character;
    // A mark is stacked only when its footprint hits are strictly more than this.
    int tintThreshold = kStartTintThreshold;
    // The text kept for fully dark cells must be rebuilt before it is used.
    bool solidCellCacheStale = true;
    // The run must stop.
    bool cancelRequested = false;
    // Combining marks and characters written by the current or last run (whole numbers).
    double markCount = 0;
    double charCount = 0;
    // The whole cells written by the current or last run and the fully dark ones.
    CellTally cellTally;
    // The document body being built.
    wxString outputText;
};
