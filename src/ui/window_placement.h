// The main window's place on the screen, as the settings file keeps it: taken from the
// window when it closes, and given back to the next one within a display's work area.
#pragma once

#include "ui/settings_file.h"

class wxTopLevelWindow;

// Where `window` stands; a maximised window leaves the place it had before unknown.
WindowPlacement PlacementOf(const wxTopLevelWindow& window);

// Puts `window` at `placement`: on the display that holds its top left corner, or else
// where the window system puts it; never larger than that display's work area, nor
// smaller than a usable size.
void PlaceWindow(wxTopLevelWindow& window, const WindowPlacement& placement);
