// The process-wide record through which the settings panel talks to the conversion
// engine: the panel's choices, the flags that steer a run, the counters and text of the
// current or last run, and the preview control.
#pragma once

#include <wx/string.h>

class KrevoWebControl;

struct ConversionSettings {
    // Base character of every cell; trailing ones are trimmed at a row end unless
    // "Block Mode" is on. Always one of '.', U+00A0, '-', ','.
    wchar_t fillChar = L'.';
    // A mark is stacked only when its footprint hits are strictly more than this.
    int tintThreshold = 20;
    // The text kept for fully dark cells must be rebuilt before it is used.
    bool solidCellCacheStale = true;
    // The running conversion must stop.
    bool cancelRequested = false;
    // The next Calculate click asks for an image file first.
    bool askForImage = true;
    // Combining marks and characters written by the current or last run (whole numbers).
    double markCount = 0;
    double charCount = 0;
    // The document body being built.
    wxString outputText;
    // Font size written into the document's font wrapper; constant.
    int previewFontSize = 2;
    // The browser control of the preview pane; owned by the main window.
    KrevoWebControl* previewControl = nullptr;
};

// The one instance, with static storage, read and written in place.
extern ConversionSettings conversionSettings;

// Puts every field back to its start value (for tests and for a fresh start).
void ResetConversionSettings();
