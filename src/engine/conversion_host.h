// What a conversion is told when it starts, what it reports while it runs, and the host
// that answers its live settings and hears its reports.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include <wx/string.h>

#include "engine/live_settings.h"
#include "engine/run_settings.h"

// Settings read once, when a run starts, and how often the run reports.
struct ConversionOptions : PictureSettings {
    // How often the host hears of the progress (and may let events run); zero: every cell.
    std::chrono::milliseconds tickInterval{30};
    // How often the preview is refreshed while "Show preview (slow)" is ticked.
    std::chrono::milliseconds previewInterval{100};
    // Threads that may fit rows at the same time. Used only when the host's settings cannot
    // change during the run and no preview is shown; the result is the same either way.
    int workerThreads = 1;
    // Count the fully dark cells (RunState::cellTally) whether or not speed mode tests
    // cells anyway: the window asks, to see whether a run came out mostly solid.
    bool countSolidCells = false;
    // Where the lines are pasted: art fitted in a font shares out the marks of a line so that
    // the line fits what the place takes.
    PasteTarget target = kPasteTargets[0];
};

struct ConversionProgress {
    int64_t progress = 0; // area covered so far: steps multiplied, summed over the visited cells
    int64_t total = 0;    // width times height of the prepared picture
    int64_t percent = 0;  // progress * 100 / total, truncated; can pass 100 in the last rows
    double markCount = 0;
    double charCount = 0;
};

// Hears what a run does. Every call comes on the thread that started the run.
class RunObserver {
public:
    virtual ~RunObserver() = default;

    // The prepared picture's area, known once border and blur are applied.
    virtual void OnRunStarted(int64_t total) { (void)total; }
    // Progress so far; called at most once per tick interval.
    virtual void OnTick(const ConversionProgress& progress) { (void)progress; }
    // Shows a document body: while running (preview) and once at the end.
    virtual void ShowDocument(const wxString& body) { (void)body; }
    // Called after each row is closed, with the output text so far. Closing a row can
    // remove characters before the row's own start (trailing fill characters); the first
    // `unchangedLength` characters of `text` are as they were at the previous call. Only
    // the boxes made at the very end change the text otherwise.
    virtual void OnRowClosed(const wxString& text, size_t unchangedLength)
    {
        (void)text;
        (void)unchangedLength;
    }
};

class ConversionHost : public LiveSettings, public RunObserver {
public:
    // True when the answers of the live settings, the fill character and the threshold
    // stay the same for the whole run: then rows may be fitted in parallel (OnTick is then
    // called between rows, and a stop asked for there or at a row end takes effect at the
    // end of a row).
    virtual bool SettingsFixedDuringRun() const { return false; }
};
