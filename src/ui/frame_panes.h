// The main window's docking panes: each window's pane with its name, caption, place in
// the layout and options. Along the bottom: Open New Image, Calculate and the gauge; the
// settings panel on the right; the image pane, the preview and the art bar in the centre.
#pragma once

class wxAuiManager;
class wxWindow;
class wxSize;

void AddRunButtonPane(wxAuiManager& manager, wxWindow* button);
void AddGaugePane(wxAuiManager& manager, wxWindow* gauge);
// The settings panel, `width` wide (as its controls with its scroll bar).
void AddSettingsPane(wxAuiManager& manager, wxWindow* panel, int width);
void AddOpenButtonPane(wxAuiManager& manager, wxWindow* button);
void AddImagePane(wxAuiManager& manager, wxWindow* pane);
void AddPreviewPane(wxAuiManager& manager, wxWindow* preview);
// The art bar, below the preview, as high as its lines of groups (`size`) and never higher.
void AddArtBarPane(wxAuiManager& manager, wxWindow* bar, const wxSize& size);
// The art bar's pane made as high as its groups need at its width (`size`); false when it
// was already.
bool FitArtBarPane(wxAuiManager& manager, wxWindow* bar, const wxSize& size);
