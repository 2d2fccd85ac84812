// The main window's menu bar: File (Open..., Open Recent, Paste, Quit) and Settings
// (Reset to defaults), with their keys. Open, Paste and Quit use the library's ids.
#pragma once

class wxFileHistory;
class wxMenuBar;

// The commands of Open Recent (its submenu) and of Reset to defaults.
extern const int kRecentMenuId;
extern const int kResetMenuId;

// The menu bar, with `recent` listed under Open Recent.
wxMenuBar* MakeMainMenuBar(wxFileHistory& recent);
