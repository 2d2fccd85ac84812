/*
 * Builds the main window's menu bar out of new wxMenu objects, each handed to the bar, and returns
 * the bar to the caller. The command ids come from wxNewId once, when the program's statics are
 * set up, so they differ from each other and from the library's own ids used for Open, Paste,
 * Quit, the zooms and About. A key written after a tab becomes the item's accelerator. A key
 * written in the label after two spaces is only shown, and the window binds it itself.
 */
#include "ui/main_menu.h"

#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>

const int kRecentMenuId = wxNewId();
const int kResetMenuId = wxNewId();
const int kFitMenuId = wxNewId();
const int kGuideMenuId = wxNewId();
const int kCopyMenuId = wxNewId();
const int kCopyPictureMenuId = wxNewId();
const int kAddDescriptionMenuId = wxNewId();
const int kTurnLeftMenuId = wxNewId();
const int kTurnRightMenuId = wxNewId();
const int kMirrorMenuId = wxNewId();
const int kClearCropMenuId = wxNewId();

wxMenuBar* MakeMainMenuBar(wxFileHistory& recent)
{
    auto* recentMenu = new wxMenu;
    // The file history fills this submenu with its entries and updates it as files are added. The
    // submenu is then given to the File menu below as Open Recent.
    recent.UseMenu(recentMenu);

    auto* file = new wxMenu;
    file->Append(wxID_OPEN, _("&Open...\tCtrl+O"), _("Open a picture and convert it"));
    file->Append(kRecentMenuId, _("Open &Recent"), recentMenu, _("Open one of the pictures opened last"));
    file->Append(wxID_PASTE, _("&Paste\tCtrl+V"), _("Open the picture or the file on the clipboard"));
    file->AppendSeparator();
    file->Append(wxID_EXIT, _("&Quit\tCtrl+Q"));
    // Copy's key is the window's own (see KrevoImgFrame::BindKeys): named here, not bound twice.
    auto* edit = new wxMenu;
    // Two spaces instead of a tab keep the key out of the menu's accelerators, so pressing it
    // reaches only the window's own binding.
    edit->Append(kCopyMenuId, _("&Copy  (Ctrl+Shift+C)"), _("Put the art, or the box chosen, on the clipboard as text"));
    edit->Append(kCopyPictureMenuId, _("Copy as &picture"), _("Put the art on the clipboard as a picture, as it will be seen"));
    edit->AppendSeparator();
    edit->AppendCheckItem(kAddDescriptionMenuId, _("Add &description when copying"),
                          _("Copy adds the art's description as its last line"));
    // Reset sits here rather than in a menu of its own: the menu bar stays narrow enough for
    // the window's smallest width.
    edit->AppendSeparator();
    edit->Append(kResetMenuId, _("&Reset settings to defaults"), _("Put every setting back as at the first start"));

    // The zoom keys are the window's own (see PreviewZoomKeys): named here, not bound twice.
    auto* view = new wxMenu;
    view->Append(kFitMenuId, _("&Fit to Pane\tCtrl+F"), _("Show the whole art in the preview"));
    view->Append(wxID_ZOOM_100, _("&Actual Size  (Ctrl+0)"), _("Show the art at its own size"));
    view->Append(wxID_ZOOM_IN, _("Zoom &In  (Ctrl+Plus)"), _("Show the art larger"));
    view->Append(wxID_ZOOM_OUT, _("Zoom &Out  (Ctrl+Minus)"), _("Show the art smaller"));

    auto* picture = new wxMenu;
    picture->Append(kTurnLeftMenuId, _("Turn &Left\tCtrl+Shift+R"), _("Turn the picture a quarter anticlockwise"));
    picture->Append(kTurnRightMenuId, _("Turn &Right\tCtrl+R"), _("Turn the picture a quarter clockwise"));
    picture->Append(kMirrorMenuId, _("&Mirror\tCtrl+M"), _("Mirror the picture left to right"));
    // Esc is only named in the label, not made an accelerator, because the label uses spaces
    // rather than a tab.
    picture->Append(kClearCropMenuId, _("&Clear Crop  (Esc)"),
                    _("Convert the whole picture again; drag on the picture to crop it"));

    auto* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(edit, _("&Edit"));
    bar->Append(view, _("&View"));
    bar->Append(picture, _("&Picture"));
    auto* help = new wxMenu;
    help->Append(kGuideMenuId, _("&Guide\tF1"), _("How to turn a picture into art"));
    help->Append(wxID_ABOUT, _("&About"), _("The program's name, version and licence"));
    bar->Append(help, _("&Help"));
    return bar;
}
