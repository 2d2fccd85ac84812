// The conversion loop: walks the cell grid of the prepared picture row by row, writes
// each cell's text into the run state's output text, closes the rows, regroups the lines
// into boxes when asked, and hands the finished text to the host to show.
//
// The loop knows no window. The host answers the live settings (read while the loop
// runs), receives progress at intervals of a few tens of milliseconds (the window lets
// pending events run there, which is how a stop request arrives) and shows documents.
#pragma once

#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/conversion_host.h"
#include "engine/run_state.h"

class RowFeed;

// Runs one conversion of `source` (an image that IsOk()). Resets the run fields of `state`
// (stop flag, counters, solid-cell cache, output text) first, and reads its fill character
// and threshold whenever a cell needs them. On return outputText holds the result (partial
// when stopped), markCount the combining marks in it, charCount its characters (markup
// not counted) and cellTally its whole and its fully dark cells, and the host has been
// asked to show the document.
//
// With `arriving`, the rows of `source` are still being written by another thread and
// are read only once the feed has announced them: cells are fitted as the rows come in
// where that cannot change the result, and otherwise the run waits for the whole
// picture first. If the feed fails, the run ends early with no document shown; its
// output is then meaningless.
void RunConversion(const wxImage& source, const ConversionOptions& options, ConversionHost& host, RunState& state,
                   RowFeed* arriving = nullptr);

