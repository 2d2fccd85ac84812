// Help: a short guide to the window, and the program's About box.
#pragma once

#include <wx/string.h>

class wxWindow;

// The guide's text: how a picture comes in, the readings, the size, the place the art is
// pasted into, and how the art goes out.
wxString GuideText();

// The guide in a dialog over `parent`, and the About box.
void ShowGuide(wxWindow* parent);
void ShowAbout(wxWindow* parent);
