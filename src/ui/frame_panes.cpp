/*
 * Adds each of the main window's panes to a wxAuiManager with its own settings. The bottom row
 * holds the open button, the run button and the gauge at positions 0, 1 and 2, and the settings
 * panel is docked on the right. The image pane, the preview (the manager's centre pane) and the
 * art bar share the centre at positions 0, 1 and 2. Most panes are fixed and cannot be moved, and
 * the manager lays them out only when its Update is called.
 */
#include "ui/frame_panes.h"

#include <wx/aui/aui.h>
#include <wx/intl.h>

namespace {

// Several panes share one name; the docking manager wants names to be unique, so a name
// that is already taken gets the window's name appended.
wxString PaneName(wxAuiManager& manager, const wxString& name, wxWindow* window)
{
    // GetPane by name gives an invalid info when no pane has that name, so the first pane asking
    // for "PaneName" keeps it. Later ones become "PaneName_" followed by the window's name, which
    // must itself differ between them.
    if (!manager.GetPane(name).IsOk())
        return name;
    return name + "_" + window->GetName();
}

} // namespace

void AddRunButtonPane(wxAuiManager& manager, wxWindow* button)
{
    manager.AddPane(button, wxAuiPaneInfo()
                                .Name(PaneName(manager, "PaneName", button))
                                .Caption(_("Run"))
                                .CaptionVisible(false)
                                .CloseButton(false)
                                .Bottom()
                                .Position(1)
                                .Dockable(false)
                                .Floatable(false)
                                .BestSize(wxSize(214, 27))
                                .Movable(false)
                                .Fixed()
                                .PaneBorder(false));
}

void AddGaugePane(wxAuiManager& manager, wxWindow* gauge)
{
    manager.AddPane(gauge, wxAuiPaneInfo()
                               .Name(PaneName(manager, "PaneName", gauge))
                               .Caption(_("Pane caption"))
                               .CaptionVisible(false)
                               .CloseButton(false)
                               .Bottom()
                               .Position(2)
                               .Dockable(false)
                               .PaneBorder(false));
}

void AddSettingsPane(wxAuiManager& manager, wxWindow* panel, int width)
{
    // Named directly rather than through PaneName, so only one settings pane can be added. MinSize
    // keeps it at least 230 wide, and the -1 in BestSize leaves its height to the dock.
    manager.AddPane(panel, wxAuiPaneInfo()
                               .Name("Pane")
                               .Caption(_("Settings"))
                               .CaptionVisible(false)
                               .Right()
                               .Position(0)
                               .Floatable(false)
                               .MinSize(wxSize(230, 0))
                               .Movable(false)
                               .Fixed()
                               .BestSize(wxSize(width, -1)));
}

void AddOpenButtonPane(wxAuiManager& manager, wxWindow* button)
{
    manager.AddPane(button, wxAuiPaneInfo()
                                .Name(PaneName(manager, "PaneName", button))
                                .Caption(_("Pane caption"))
                                .CaptionVisible(false)
                                .CloseButton(false)
                                .Bottom()
                                .Position(0)
                                .Floatable(false)
                                .BestSize(wxSize(153, 27))
                                .Movable(false)
                                .Fixed()
                                .PaneBorder(false));
}

void AddImagePane(wxAuiManager& manager, wxWindow* pane)
{
    manager.AddPane(pane, wxAuiPaneInfo()
                              .Name(PaneName(manager, "PaneName", pane))
                              .Caption(_("Image"))
                              .CaptionVisible(false)
                              .MaximizeButton()
                              .Center()
                              .Position(0));
}

void AddPreviewPane(wxAuiManager& manager, wxWindow* preview)
{
    // CenterPane makes this pane take the space the other panes leave.
    manager.AddPane(preview, wxAuiPaneInfo().Name("Browser").CenterPane().Position(1));
}

void AddArtBarPane(wxAuiManager& manager, wxWindow* bar, const wxSize& size)
{
    manager.AddPane(bar, wxAuiPaneInfo()
                             .Name("Art")
                             .Caption(_("Art"))
                             .CaptionVisible(false)
                             .CloseButton(false)
                             .Center()
                             .Position(2)
                             .Dockable(false)
                             .Floatable(false)
                             .Movable(false)
                             .BestSize(size)
                             .MinSize(wxSize(-1, size.y))
                             .Fixed()
                             .PaneBorder(false));
    // Set on the info the manager stores, since AddPane keeps a copy of the one passed in.
    manager.GetPane(bar).dock_proportion = 0;
}

bool FitArtBarPane(wxAuiManager& manager, wxWindow* bar, const wxSize& size)
{
    wxAuiPaneInfo& pane = manager.GetPane(bar);
    // An art bar not yet added gives an invalid pane and false. Only the height is compared: a
    // size of (600, 48) against a minimum height of 32 changes the pane and returns true, while 48
    // against 48 returns false.
    if (!pane.IsOk() || pane.min_size.y == size.y)
        return false;
    // wxDefaultCoord leaves the minimum width free. The change shows only after the manager's
    // Update.
    pane.MinSize(wxSize(wxDefaultCoord, size.y)).BestSize(size);
    return true;
}
