#include "ui/main_menu.h"

#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>

const int kRecentMenuId = wxNewId();
const int kResetMenuId = wxNewId();

wxMenuBar* MakeMainMenuBar(wxFileHistory& recent)
{
    auto* recentMenu = new wxMenu;
    recent.UseMenu(recentMenu);

    auto* file = new wxMenu;
    file->Append(wxID_OPEN, _("&Open...\tCtrl+O"), _("Open a picture and convert it"));
    file->Append(kRecentMenuId, _("Open &Recent"), recentMenu, _("Open one of the pictures opened last"));
    file->Append(wxID_PASTE, _("&Paste\tCtrl+V"), _("Open the picture or the file on the clipboard"));
    file->AppendSeparator();
    file->Append(wxID_EXIT, _("&Quit\tCtrl+Q"));
    auto* settings = new wxMenu;
    settings->Append(kResetMenuId, _("&Reset to defaults"), _("Put every setting back as at the first start"));

    auto* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(settings, _("&Settings"));
    return bar;
}
