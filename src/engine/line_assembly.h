// Closing the rows of a conversion and regrouping the finished lines into numbered boxes.
// Works on the output text, the character count, the stop flag and the fill character of
// a run's state.
#pragma once

#include <cstddef>

#include "engine/live_settings.h"
#include "engine/run_state.h"

// Called before the first cell of a row: the length of the output text, after which the
// row's line begins.
size_t RowStart(const RunState& state);

// Called after the last cell of a row (or the cell at which a stop was noticed):
// - unless Block Mode is on, removes trailing fill characters (the fill character
//   current now), one character count each, but never the first character of the text;
// - with line splitting on, a line longer than the maximum sets the stop flag and is
//   reported through `live`;
// - unless the stop flag is set, ends the line with "<br/>".
// Returns the length of the start of the output text that closing the row left as it was:
// `rowStart`, or less when trailing fill characters before it were removed too.
size_t RowEnd(size_t rowStart, LiveSettings& live, RunState& state);

// Rewrites the output text as boxes, each announced by "Profile InputBox N:<br/>" and
// holding whole lines, each followed by "<br/>". A line that would bring a box's total
// length to `maximum` or beyond starts the next box, so a line of `maximum` characters or
// more stands alone; every line is kept and no box is empty. Text after the last line
// break is dropped; without any line the output text becomes empty.
void SplitIntoBoxes(long maximum, RunState& state);
