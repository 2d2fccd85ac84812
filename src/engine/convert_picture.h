// One conversion with settings given as a value: nothing changes while it runs, so rows
// may be fitted on several threads, and the result comes back as a value.
#pragma once

#include <atomic>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/cell_tally.h"
#include "engine/conversion_host.h"
#include "engine/paste_target.h"
#include "engine/run_settings.h"

class RowFeed;

struct ConversionResult {
    wxString text;         // the document body
    double markCount = 0;  // combining marks in it
    double charCount = 0;  // its characters, markup not counted
    CellTally cellTally;   // its whole cells and the fully dark ones
    // A line was longer than the split maximum: the run stopped there, and `text` holds
    // the lines before it. The message says so in the window's words.
    bool lineTooLong = false;
    wxString lineTooLongMessage;
    wxString lineTooLongCaption;
    // The run did not reach its end: RunControl::stop was set, or a line was too long
    // (lineTooLong too). `text` holds the lines made until then.
    bool stopped = false;
    // The arriving picture could not be finished: the text means nothing.
    bool pictureFailed = false;
    // Why the picture could not be scaled to the Columns and Rows asked for; nothing was
    // converted. Empty when it could.
    wxString sizeProblem;
    // The lines grouped for a paste target that has limits, and `text` announces each
    // box; empty for Anywhere.
    PasteBoxes boxes;
};

// Threads that may fit rows at once on this machine: one a core, at least one.
int AllCores();

// How a run is carried out, apart from the settings that make its art: none of this
// changes the result of a run that reaches its end.
struct RunControl {
    // Threads that may fit rows at the same time.
    int workerThreads = 1;
    // May be set from any thread: the run then stops at its next progress tick or row end.
    const std::atomic<bool>* stop = nullptr;
    // Count the fully dark cells (ConversionResult::cellTally) also where speed mode does
    // not test the cells anyway.
    bool countSolidCells = false;
};

// The options read when a run with these settings starts.
ConversionOptions OptionsFor(const RunSettings& settings);

// Converts `source` as the window does with its panel set to `settings` and left alone,
// on up to `workerThreads` threads. `observer` hears the progress, the closed rows and the
// documents shown (previews only with settings.showPreview). With `arriving`, the rows
// of `source` are read as the feed announces them (see RunConversion).
ConversionResult ConvertPicture(const wxImage& source, const RunSettings& settings, int workerThreads,
                                RunObserver& observer, RowFeed* arriving = nullptr);
// The same, carried out as `control` says.
ConversionResult ConvertPicture(const wxImage& source, const RunSettings& settings, const RunControl& control,
                                RunObserver& observer, RowFeed* arriving = nullptr);
