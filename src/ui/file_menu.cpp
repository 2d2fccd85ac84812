// The menu bar: File (Open..., Open Recent, Paste, Quit) and Settings (Reset to defaults),
// and the drop targets that open a file dropped on the window. Every way in ends in
// OpenAndConvert or OpenPastedPicture.
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/webview.h>

#include "output/web_control.h"
#include "ui/clipboard_picture.h"
#include "ui/krevo_frame.h"
#include "ui/picture_drop.h"

const long KrevoImgFrame::ID_MENURECENT = wxNewId();
const long KrevoImgFrame::ID_MENURESET = wxNewId();

namespace {
// How many pictures Open Recent lists.
constexpr size_t kRecentFileCount = 8;
} // namespace

void KrevoImgFrame::CreateMenuBar()
{
    m_recentFiles = std::make_unique<wxFileHistory>(kRecentFileCount, wxID_FILE1);
    auto* recent = new wxMenu;
    m_recentFiles->UseMenu(recent);

    auto* file = new wxMenu;
    file->Append(wxID_OPEN, _("&Open...\tCtrl+O"), _("Open a picture and convert it"));
    file->Append(ID_MENURECENT, _("Open &Recent"), recent, _("Open one of the pictures opened last"));
    file->Append(wxID_PASTE, _("&Paste\tCtrl+V"), _("Open the picture or the file on the clipboard"));
    file->AppendSeparator();
    file->Append(wxID_EXIT, _("&Quit\tCtrl+Q"));
    auto* settings = new wxMenu;
    settings->Append(ID_MENURESET, _("&Reset to defaults"), _("Put every setting back as at the first start"));

    auto* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(settings, _("&Settings"));
    SetMenuBar(bar);
}

void KrevoImgFrame::SetDropTargets()
{
    const auto open = [this](const wxString& path) {
        // The drop ends first; the picture is read and converted afterwards.
        CallAfter([this, path] { OpenAndConvert(path); });
    };
    SetDropTarget(new PictureDropTarget(open));
    PanelImage->SetDropTarget(new PictureDropTarget(open));
    StaticBitmapView->SetDropTarget(new PictureDropTarget(open));
    // The preview would otherwise show a dropped file as a page of its own.
    Browser->SetDropTarget(new PictureDropTarget(open));
    if (wxWebView* view = Browser->GetWebView())
        view->SetDropTarget(new PictureDropTarget(open));
}

void KrevoImgFrame::BindOpeningHandlers()
{
    Bind(wxEVT_MENU, &KrevoImgFrame::OnButtonNewClick, this, wxID_OPEN);
    Bind(wxEVT_MENU, &KrevoImgFrame::OnRecentFile, this, wxID_FILE1,
         wxID_FILE1 + static_cast<int>(kRecentFileCount) - 1);
    Bind(wxEVT_MENU, &KrevoImgFrame::OnPasteMenu, this, wxID_PASTE);
    Bind(wxEVT_MENU, &KrevoImgFrame::OnResetMenu, this, ID_MENURESET);
    Bind(wxEVT_MENU, &KrevoImgFrame::OnQuitMenu, this, wxID_EXIT);
    // A picture opened or the settings reset while a run goes on replace that run.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_recentFiles->GetCount() > 0); },
         ID_MENURECENT);
    Bind(wxEVT_CLOSE_WINDOW, &KrevoImgFrame::OnCloseSaving, this);
    m_readingTimer.SetOwner(this, wxWindow::NewControlId());
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowReadingProgress(); }, m_readingTimer.GetId());
}

void KrevoImgFrame::OnRecentFile(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (index < m_recentFiles->GetCount())
        OpenAndConvert(m_recentFiles->GetHistoryFile(index));
}

void KrevoImgFrame::OnPasteMenu(wxCommandEvent& event)
{
    (void)event;
    PasteFromClipboard();
}

void KrevoImgFrame::PasteFromClipboard()
{
    ClipboardPicture pasted = ReadClipboardPicture();
    if (!pasted.bytes.empty())
        OpenPastedPicture(std::move(pasted.bytes));
    else if (!pasted.file.empty())
        OpenAndConvert(pasted.file);
    else
        StatusBar1->SetStatusText(_("Nothing to paste: the clipboard holds no picture and no file."), 0);
}

void KrevoImgFrame::OnResetMenu(wxCommandEvent& event)
{
    (void)event;
    ResetToDefaults();
    // The art follows the panel, as after a change made by hand.
    FollowSettings();
}

void KrevoImgFrame::OnQuitMenu(wxCommandEvent& event)
{
    (void)event;
    Close();
}
