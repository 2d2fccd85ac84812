// What the last run made, as the window keeps it: its settings, its lines grouped into
// boxes for its paste target, and whether it ran to its end (not stopped by the user or by
// a line too long). Its text is conversionSettings.outputText, arranged for the target.
#pragma once

#include "engine/paste_target.h"
#include "engine/run_settings.h"

struct KeptArt {
    bool made = false;
    bool complete = false;
    RunSettings settings;
    double markCount = 0; // of the run, markup and box headings not counted
    double charCount = 0;
    PasteBoxes boxes;
    // With a line longer than the target takes: the most columns at which every line fits
    // (0: not even one), found after the run; -1 otherwise.
    int fittingColumns = -1;
};
