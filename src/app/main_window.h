// Making the main window at start-up: the settings remembered in the settings file, the
// window shown, and the picture given on the command line opened and converted once
// events run.
#pragma once

#include <wx/string.h>

class KrevoImgFrame;

KrevoImgFrame* StartMainWindow(const wxString& settingsPath, const wxString& picture);
