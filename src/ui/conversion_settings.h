// The window's process-wide record: what its handlers write for the runs (the fill
// character, the threshold and the solid-cell flag the settings handlers set, the
// first-use file prompt flag), the text and counters the last run left, and the
// document's font size.
#pragma once

#include "engine/run_state.h"

struct ConversionSettings : RunState {
    // The next Calculate click asks for an image file first.
    bool askForImage = true;
    // Font size written into the document's font wrapper; constant.
    int previewFontSize = kPreviewFontSize;
};

// The one instance, with static storage, read and written in place.
extern ConversionSettings conversionSettings;

// Puts every field back to its start value (for tests and for a fresh start).
void ResetConversionSettings();
