// The conversion loop: walks the cell grid of the prepared picture row by row, writes
// each cell's text into conversionSettings.outputText, closes the rows, regroups the
// lines into boxes when asked, and hands the finished text to the host to show.
//
// The loop knows no window. The host answers the live settings (read while the loop
// runs), receives progress at intervals of a few tens of milliseconds (the window lets
// pending events run there, which is how a stop request arrives) and shows documents.
#pragma once

#include <chrono>
#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/cell_text.h"
#include "engine/live_settings.h"

class RowFeed;

// Settings read once, when a run starts.
struct ConversionOptions {
    bool border = true;     // "Add 10px white border to img"
    bool blur = false;      // "Blur image (for very thin lines)"
    int widthSlider = 180;  // 90..180
    int heightSlider = 180; // 90..180
    // How often the host hears of the progress (and may let events run); zero: every cell.
    std::chrono::milliseconds tickInterval{30};
    // How often the preview is refreshed while "Show preview (slow)" is ticked.
    std::chrono::milliseconds previewInterval{100};
    // Threads that may fit rows at the same time. Used only when the host's settings cannot
    // change during the run and no preview is shown; the result is the same either way.
    int workerThreads = 1;
};

struct ConversionProgress {
    int64_t progress = 0; // area covered so far: steps multiplied, summed over the visited cells
    int64_t total = 0;    // width times height of the prepared picture
    int64_t percent = 0;  // progress * 100 / total, truncated; can pass 100 in the last rows
    double markCount = 0;
    double charCount = 0;
};

class ConversionHost : public LiveSettings {
public:
    // The prepared picture's area, known once border and blur are applied.
    virtual void OnRunStarted(int64_t total) { (void)total; }
    // Progress so far; called at most once per tick interval, before a cell is processed.
    // A stop request made here (cancelRequested) is seen after that cell.
    virtual void OnTick(const ConversionProgress& progress) { (void)progress; }
    // Shows a document body: while running (preview) and once at the end.
    virtual void ShowDocument(const wxString& body) { (void)body; }
    // Called on the calling thread after each row is closed, with the output text so far.
    // Closing a row can remove characters before the row's own start (trailing fill
    // characters); the first `unchangedLength` characters of `text` are as they were at
    // the previous call. Only the boxes made at the very end change the text otherwise.
    virtual void OnRowClosed(const wxString& text, size_t unchangedLength)
    {
        (void)text;
        (void)unchangedLength;
    }
    // True when the answers of the live settings, the fill character and the threshold
    // stay the same for the whole run and OnTick never asks to stop: then rows may be fitted
    // in parallel (OnTick is then called between rows, from the calling thread).
    virtual bool SettingsFixedDuringRun() const { return false; }
};

// Runs one conversion of `source` (an image that IsOk()). Resets the run fields of
// conversionSettings (stop flag, counters, solid-cell cache, output text) first. On return
// outputText holds the result (partial when stopped), markCount the combining marks in
// it and charCount its characters (markup not counted), and the host has been asked to
// show the document.
//
// With `arriving`, the rows of `source` are still being written by another thread and
// are read only once the feed has announced them: cells are fitted as the rows come in
// where that cannot change the result, and otherwise the run waits for the whole
// picture first. If the feed fails, the run ends early with no document shown; its
// output is then meaningless.
void RunConversion(const wxImage& source, const ConversionOptions& options, ConversionHost& host,
                   RowFeed* arriving = nullptr);

// Status texts, with the counts formatted as "%g".
wxString FormatWorkingStatus(int64_t percent, double markCount, double charCount);
wxString FormatFinishedStatus(double markCount, double charCount);
