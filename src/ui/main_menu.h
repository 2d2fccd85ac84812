// The main window's menu bar: File (Open..., Open Recent, Paste, Quit), Edit (Copy, Copy as
// picture, Add description when copying, Reset settings to defaults), View (Fit to Pane,
// Actual Size, Zoom In, Zoom Out), Picture (Turn Left, Turn Right, Mirror, Clear Crop) and Help
// (Guide, About),
// with their keys. Open, Paste, Quit, the zooms and About use the library's ids.
#pragma once

class wxFileHistory;
class wxMenuBar;

// The commands of Open Recent (its submenu) and of Reset to defaults.
extern const int kRecentMenuId;
extern const int kResetMenuId;
extern const int kFitMenuId;
extern const int kGuideMenuId;
extern const int kCopyMenuId;
extern const int kCopyPictureMenuId;
extern const int kAddDescriptionMenuId; // a check item, off at the start
// The Picture menu's: turn left, turn right, mirror, clear the crop.
extern const int kTurnLeftMenuId;
extern const int kTurnRightMenuId;
extern const int kMirrorMenuId;
extern const int kClearCropMenuId;

// The menu bar, with `recent` listed under Open Recent.
wxMenuBar* MakeMainMenuBar(wxFileHistory& recent);
