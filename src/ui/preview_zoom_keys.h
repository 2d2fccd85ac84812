// The preview's zoom keys: Ctrl with plus (or equals, on the same key of many keyboards)
// zooms in, Ctrl+minus zooms out, Ctrl+0 shows the page at its own size; the keypad's
// keys alike. They send the library's zoom commands, which the window takes wherever the
// focus is, the preview included. Only the view is zoomed: the art and its document stay
// as made.
#pragma once

#include <vector>

#include <wx/accel.h>

// The keys, for the window's accelerator table.
std::vector<wxAcceleratorEntry> PreviewZoomKeys();

// The zoom after `command` (wxID_ZOOM_IN, wxID_ZOOM_OUT, or another: the page's own
// size) from `zoom`.
double ZoomAfterCommand(int command, double zoom);
