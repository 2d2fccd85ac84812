// The settings file: where it is, and the window's remembered settings read from and
// written to its settings (settings_store.h reads and writes the file itself). Reading
// never fails: a value that is missing, damaged or not one the control takes gives its
// first-start value, and a number out of its control's range is brought into it.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "ui/panel_state.h"

class wxConfigBase;

// $XDG_CONFIG_HOME/krevo-image-creator/settings, or ~/.config/krevo-image-creator/settings
// when XDG_CONFIG_HOME is not set to an absolute path.
wxString SettingsFilePath();

PanelState ReadPanelState(const wxConfigBase& config);
void WritePanelState(wxConfigBase& config, const PanelState& state);

// The window's place on the screen when it was closed; known is false when none was
// written. `rect` is the window's place before it was maximised.
struct WindowPlacement {
    bool known = false;
    wxRect rect;
    bool maximized = false;
};
WindowPlacement ReadWindowPlacement(const wxConfigBase& config);
void WriteWindowPlacement(wxConfigBase& config, const WindowPlacement& placement);

// The folder the file dialog opened a picture from last; empty when none.
wxString ReadLastFolder(const wxConfigBase& config);
void WriteLastFolder(wxConfigBase& config, const wxString& folder);
// The folder the art was last saved to; empty when none.
wxString ReadSaveFolder(const wxConfigBase& config);
void WriteSaveFolder(wxConfigBase& config, const wxString& folder);

// Where the recent files list (wxFileHistory::Load and Save) keeps its entries.
extern const char* const kRecentFilesGroup;
