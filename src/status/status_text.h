// The texts that tell how a run went: in the window's status bar and on the command line.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "engine/paste_target.h"

// A whole count with its digits grouped in threes: "3,856,850".
wxString FormatCount(double count);

wxString FormatWorkingStatus(int64_t percent, double markCount, double charCount);
wxString FormatFinishedStatus(double markCount, double charCount);
// A run that a line too long for the split maximum stopped.
wxString FormatStoppedStatus(double markCount, double charCount);
// A run the user stopped when it had got `percent` of the way.
wxString FormatCancelledStatus(int64_t percent, double markCount, double charCount);

// "3 boxes for Discord."
wxString FormatBoxCount(size_t boxes, const PasteTarget& target);

// Which line is too long for the target and by how much: "line 3 is 2,345 characters long,
// more than Discord takes (2,000)". `boxes` has an over-long line.
wxString FormatWhichLineIsOverLong(const PasteBoxes& boxes, const PasteTarget& target);

// The same, followed by the widest art that fits as the command line asks for it:
// `columns` characters a row (0: none fits at all).
wxString FormatOverLongLine(const PasteBoxes& boxes, const PasteTarget& target, int columns);
