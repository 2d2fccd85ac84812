// The window at any size: the settings panel scrolls and the window opens tall enough to
// show all of it, the window keeps a size at which every pane is usable, the image pane
// shows the picture fitted to the pane, and the art bar is as high as its wrapped groups.
#include <algorithm>

#include <wx/aui/aui.h>
#include <wx/bitmap.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "ui/krevo_frame.h"
#include "ui/view_fit.h"

namespace {

// Room left right of and below the settings panel's last controls.
constexpr int kPanelMargin = 8;
// One turn of the mouse wheel scrolls the settings panel by this many pixels (a line).
constexpr int kPanelScrollStep = 16;
// The smallest room the image pane, the preview and the art bar share beside the settings:
// wide enough for the art bar's widest group, high enough for the bar's wrapped lines and
// a few lines of the picture and the preview.
constexpr int kMinCentreWidth = 270;
constexpr int kMinClientHeight = 440;

} // namespace

void KrevoImgFrame::FitSettingsPanel()
{
    wxRect content;
    for (const wxWindow* control : Panel1->GetChildren())
        content.Union(control->GetRect());
    const wxSize area(content.GetRight() + 1 + kPanelMargin, content.GetBottom() + 1 + kPanelMargin);
    auto* scrolled = static_cast<wxScrolledWindow*>(Panel1);
    scrolled->SetVirtualSize(area);
    // Up and down only: the pane is as wide as the controls and the scroll bar together.
    scrolled->SetScrollRate(0, kPanelScrollStep);
    const int width = area.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, Panel1);
    AuiManager1->GetPane(Panel1).BestSize(wxSize(width, -1));
}

void KrevoImgFrame::SetWindowSizes()
{
    AuiManager1->Update();
    const int settingsWidth = AuiManager1->GetPane(Panel1).best_size.x;
    SetMinClientSize(wxSize(settingsWidth + kMinCentreWidth, kMinClientHeight));
    // Taller by what the settings panel lacks, but no larger than the screen's work area.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(0, display))).GetClientArea();
    const wxSize decorations = GetSize() - GetClientSize();
    const wxSize client = GetClientSize();
    const int lacking = std::max(0, Panel1->GetVirtualSize().y - Panel1->GetClientSize().y);
    SetClientSize(wxSize(std::min(client.x, screen.width - decorations.x),
                         std::min(client.y + lacking, screen.height - decorations.y)));
}

void KrevoImgFrame::OnImagePaneSize(wxSizeEvent& event)
{
    event.Skip();
    ShowFittedView(false);
}

void KrevoImgFrame::ShowFittedView(bool always)
{
    const wxSize pane = PanelImage->GetClientSize();
    if (!always && pane == m_fittedFor)
        return;
    m_fittedFor = pane;
    if (!m_readingView.IsOk()) {
        if (StaticBitmapView->GetBitmap().IsOk())
            StaticBitmapView->SetBitmap(wxNullBitmap);
        return;
    }
    const wxImage fitted = FitToPane(m_readingView, pane);
    StaticBitmapView->SetBitmap(wxBitmap(fitted));
    StaticBitmapView->SetSize(wxRect(CentredViewPosition(fitted.GetSize(), pane), fitted.GetSize()));
}

void KrevoImgFrame::OnArtBarSize(wxSizeEvent& event)
{
    (void)event; // the bar is laid out here, not by the panel's own layout
    LayOutArtBar();
}

void KrevoImgFrame::LayOutArtBar()
{
    const wxSize client = PanelArt->GetClientSize();
    wxAuiPaneInfo& pane = AuiManager1->GetPane(PanelArt);
    if (client.x <= 0 || !pane.IsOk())
        return;
    wxSizer* bar = PanelArt->GetSizer();
    bar->InformFirstDirection(wxHORIZONTAL, client.x, wxDefaultCoord);
    const wxSize needed = bar->CalcMin();
    // Laid out at the height its lines need even while the pane is still lower (when the
    // window has just become narrower), so that no control is squeezed below the height
    // GTK can draw it at; the pane grows to it right after.
    bar->SetDimension(wxPoint(0, 0), wxSize(client.x, std::max(client.y, needed.y)));
    if (pane.min_size.y == needed.y)
        return;
    pane.MinSize(wxSize(wxDefaultCoord, needed.y)).BestSize(needed);
    // The docking manager lays the panes out again once this change of size is over.
    CallAfter([this] { AuiManager1->Update(); });
}
