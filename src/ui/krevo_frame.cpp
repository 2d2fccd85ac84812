#include "ui/krevo_frame.h"

#include <algorithm>
#include <vector>

#include <wx/accel.h>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/font.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/webview.h>

#include "engine/picture_frame.h"
#include "engine/reading_preview.h"
#include "output/art_description.h"
#include "output/art_picture.h"
#include "output/document_format.h"
#include "output/show_html_document.h"
#include "output/web_control.h"
#include "ui/art_bar.h"
#include "ui/art_export.h"
#include "ui/conversion_settings.h"
#include "ui/frame_panes.h"
#include "ui/help_dialogs.h"
#include "ui/image_pane.h"
#include "ui/main_menu.h"
#include "ui/picture_drop.h"
#include "ui/picture_framing.h"
#include "ui/picture_group.h"
#include "ui/picture_opener.h"
#include "ui/picture_reader.h"
#include "ui/preview_zoom_control.h"
#include "ui/preview_zoom_keys.h"
#include "ui/run_controller.h"
#include "ui/run_report.h"
#include "ui/settings_file.h"
#include "ui/settings_store.h"
#include "ui/settings_panel.h"
#include "ui/size_group.h"
#include "ui/view_copy.h"
#include "ui/window_placement.h"

wxBEGIN_EVENT_TABLE(KrevoImgFrame, wxFrame)
wxEND_EVENT_TABLE()

namespace {

wxFont ButtonFont()
{
    return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Sans",
                  wxFONTENCODING_DEFAULT);
}

wxFont OpenButtonFont()
{
    return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans",
                  wxFONTENCODING_DEFAULT);
}

// The settings panel's second column widens the original window by this much.
constexpr int kSecondColumnWidth = 232;
// Room between the Picture group and the Size group below it.
constexpr int kGroupGap = 12;
// The smallest room the image pane, the preview and the art bar share beside the settings:
// wide enough for the art bar's widest group, high enough for the bar's wrapped lines and
// a few lines of the picture and the preview.
constexpr int kMinCentreWidth = 270;
constexpr int kMinClientHeight = 440;

DocumentLook LookOf(bool darkBackground)
{
    return darkBackground ? DocumentLook::Dark : DocumentLook::Preview;
}

// Both make the same reading of the picture in the image pane.
bool SameReading(const PictureSettings& a, const PictureSettings& b)
{
    return a.reading == b.reading && a.invert == b.invert && a.detail == b.detail && a.threshold == b.threshold &&
           a.ground == b.ground && a.adjustments == b.adjustments && a.frame == b.frame;
}

wxString NoArtYetText()
{
    return _("There is no art yet: Calculate first.");
}

} // namespace

KrevoImgFrame::KrevoImgFrame(wxWindow* parent, wxWindowID id)
{
    (void)id; // the frame is always created with wxID_ANY
    Create(parent, wxID_ANY, _("Krevo-Image Creator v1.0"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE, "id");
    CreateControllers();
    // The menu bar comes above the client area, which keeps its size.
    SetMenuBar(MakeMainMenuBar(m_opener->RecentFiles()));
    // 700 pixels and the settings' second column wide; SetWindowSizes makes the window as
    // high as the settings need.
    SetClientSize(wxSize(700 + kSecondColumnWidth, 585));
    m_aui = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
    // A side pane may take three quarters of the width, so that both columns of the
    // settings fit down to the window's smallest width.
    m_aui->SetDockSizeConstraint(0.75, 0.75);
    CreatePanes();
    BindHandlers();
    SetPicture(wxImage());

    Browser = new KrevoWebControl(this, ID_BROWSER, wxPoint(0, 200), wxSize(1024, 768));
    m_zoom = std::make_shared<PreviewZoomControl>(
        *Browser, [this](const wxString& text) { m_artBar->ShowZoom(text); });
    AddPreviewPane(*m_aui, Browser);
    Browser->ShowHint(_("The art appears here.\nBring a picture in: drop it on the window, paste it (Ctrl+V)\n"
                        "or click Open New Image."));
    m_image->SetHint(_("Drop a picture here, paste one (Ctrl+V)\nor click Open New Image."));
    AddArtBarPane(*m_aui, m_artBar, m_artBar->GetSizer()->GetMinSize());
    ConnectPanes();
    BindKeys();
    OrderTabsAsShown();
    OnArtChanged();
    SetWindowSizes();
}

void KrevoImgFrame::OrderTabsAsShown()
{
    // Tab goes down the left column (the picture, the preview, the art bar, the two buttons
    // under them), then to the settings on the right.
    wxWindow* const shown[] = {m_image, Browser, m_artBar, ButtonNew, Button, m_settings};
    for (size_t i = 1; i < std::size(shown); ++i)
        shown[i]->MoveAfterInTabOrder(shown[i - 1]);
}

KrevoImgFrame::~KrevoImgFrame()
{
    // The panes outlive the frame's own members; the art bar no longer asks it for room.
    m_artBar->onSizeNeeded = nullptr;
    // Nor does the preview tell the frame of its loads and sizes.
    Browser->onFileAsked = nullptr;
    Browser->onLoadStarted = nullptr;
    Browser->onLoaded = nullptr;
    Browser->onContentMeasured = nullptr;
    Browser->Unbind(wxEVT_SIZE, &KrevoImgFrame::OnPreviewSize, this);
    m_zoom.reset();
    // The docking manager must let go of the frame before the frame is destroyed.
    m_aui->UnInit();
    delete m_aui;
}

void KrevoImgFrame::CreateControllers()
{
    WorkDisplay display;
    display.setGaugeRange = [this](int range) { Gauge1->SetRange(range); };
    // The reading and the run each set the range they count in before their values; a
    // value told late, after the other set a smaller range, ends at the gauge's end.
    display.setGauge = [this](int value) { Gauge1->SetValue(std::clamp(value, 0, Gauge1->GetRange())); };
    display.pulseGauge = [this] { Gauge1->Pulse(); };
    display.showStatus = [this](const wxString& text) { StatusBar1->SetStatusText(text, 0); };
    display.pushStatus = [this](const wxString& text) { StatusBar1->PushStatusText(text, 0); };
    display.popStatus = [this] { StatusBar1->PopStatusText(0); };
    display.busyChanged = [this] { ShowButtonState(); };

    RunController::Calls runCalls;
    runCalls.display = display;
    runCalls.showDocument = [this](DocumentFile& document) {
        // The preview takes the document's file, or it is removed.
        if (document.Exists())
            Browser->TakeDocument(document.Path());
        document.Release();
    };
    runCalls.showBody = [this](const wxString& body) { ShowArtDocument(body); };
    runCalls.look = [this] { return LookOf(m_artBar->DarkBackground()); };
    runCalls.artChanged = [this] { OnArtChanged(); };
    runCalls.showError = [this](const wxString& message, const wxString& caption) {
        ShowErrorMessage(message, caption);
    };
    runCalls.settled = [this] { FollowPanel(); };
    m_runs = std::make_unique<RunController>(*this, std::move(runCalls));

    PictureOpener::Calls openerCalls;
    openerCalls.display = display;
    openerCalls.replacing = [this] {
        // The run is taken up again if the picture read turns out to be none.
        m_runBrokenOffByReading = m_runBrokenOffByReading || m_runs->IsConverting();
        m_runs->Retire();
    };
    openerCalls.read = [this](const ReadPicture& read) { OnPictureRead(read); };
    m_opener = std::make_unique<PictureOpener>(*this, std::move(openerCalls));
}

void KrevoImgFrame::CreatePanes()
{
    Button = new wxButton(this, ID_BUTTON, _("Calculate Krevo-Image"), wxPoint(28, 590), wxSize(214, 27),
                          wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, "ID_BUTTON");
    Button->SetFocus();
    Button->SetFont(ButtonFont());
    AddRunButtonPane(*m_aui, Button);

    Gauge1 = new wxGauge(this, ID_GAUGE1, 100, wxPoint(431, 582), wxDefaultSize, 0, wxDefaultValidator,
                         "ID_GAUGE1");
    AddGaugePane(*m_aui, Gauge1);

    m_settings = new SettingsPanel(this, *this);
    m_pictureGroup = new PictureGroup(m_settings);
    m_settings->PlaceInSecondColumn(m_pictureGroup, kGroupGap);
    m_sizeGroup = new SizeGroup(m_settings);
    m_settings->PlaceInSecondColumn(m_sizeGroup, 0);
    // As wide as its controls.
    AddSettingsPane(*m_aui, m_settings, m_settings->FitScrollArea());

    ButtonNew = new wxButton(this, ID_BUTTONNEW, _("Open New Image"), wxPoint(83, 516), wxSize(153, 27),
                             wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, "ID_BUTTONNEW");
    ButtonNew->SetFont(OpenButtonFont());
    AddOpenButtonPane(*m_aui, ButtonNew);

    m_image = new ImagePane(this, *this);
    AddImagePane(*m_aui, m_image);
    // Its pane is added below the preview, once the preview's pane is there.
    m_artBar = new ArtBar(this);
    m_aui->Update();

    StatusBar1 = new wxStatusBar(this, ID_STATUSBAR1, 0, "ID_STATUSBAR1");
    const int fieldWidths[1] = {-10};
    const int fieldStyles[1] = {wxSB_NORMAL};
    StatusBar1->SetFieldsCount(1, fieldWidths);
    StatusBar1->SetStatusStyles(1, fieldStyles);
    SetStatusBar(StatusBar1);
}

void KrevoImgFrame::BindHandlers()
{
    Connect(ID_BUTTON, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(KrevoImgFrame::OnButtonClick));
    Connect(ID_SLIDER, wxEVT_SCROLL_CHANGED, wxScrollEventHandler(KrevoImgFrame::OnSliderCmdScrollChanged));
    Connect(ID_SLIDERWIDTH, wxEVT_SCROLL_CHANGED,
            wxScrollEventHandler(KrevoImgFrame::OnSliderWidthCmdScrollChanged));
    Connect(ID_SLIDERHEIGHT, wxEVT_SCROLL_CHANGED,
            wxScrollEventHandler(KrevoImgFrame::OnSliderHeightCmdScrollChanged));
    for (long id : {ID_RADIOBUTTON1, ID_RADIOBUTTON2, ID_RADIOBUTTON3, ID_RADIOBUTTON4}) {
        Connect(id, wxEVT_COMMAND_RADIOBUTTON_SELECTED,
                wxCommandEventHandler(KrevoImgFrame::OnRadioButton1Select));
    }
    Connect(ID_BUTTONNEW, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(KrevoImgFrame::OnButtonNewClick));

    // The menu bar.
    Bind(wxEVT_MENU, &KrevoImgFrame::OnButtonNewClick, this, wxID_OPEN);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { m_opener->OpenRecent(static_cast<size_t>(event.GetId() - wxID_FILE1)); },
        wxID_FILE1, wxID_FILE1 + static_cast<int>(PictureOpener::kRecentFileCount) - 1);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_opener->Paste(); }, wxID_PASTE);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            ResetToDefaults();
            // The art follows the panel, as after a change made by hand.
            FollowPanel();
        },
        kResetMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_image->Turn(-1); }, kTurnLeftMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_image->Turn(1); }, kTurnRightMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_image->Mirror(); }, kMirrorMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_image->ClearCrop(); }, kClearCropMenuId);
    for (int command : {kTurnLeftMenuId, kTurnRightMenuId, kMirrorMenuId, kClearCropMenuId})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_picture.IsOk()); }, command);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowGuide(this); }, kGuideMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowAbout(this); }, wxID_ABOUT);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCopy(); }, kCopyMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCopyPicture(); }, kCopyPictureMenuId);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_opener->RecentFiles().GetCount() > 0); },
         kRecentMenuId);
    Bind(wxEVT_CLOSE_WINDOW, &KrevoImgFrame::OnClose, this);
}

void KrevoImgFrame::ConnectPanes()
{
    const auto changed = [this](SettingChange change) { OnSettingChanged(change); };
    m_settings->onChanged = changed;
    m_pictureGroup->onChanged = changed;
    m_sizeGroup->onChanged = changed;
    m_artBar->onChanged = changed;
    m_artBar->onTargetChosen = [this] { OnPasteTargetChosen(); };
    m_artBar->onDarkChanged = [this] { OnDarkBackground(); };
    m_artBar->onCopy = [this] { OnCopy(); };
    m_artBar->onSaveAs = [this] { OnSaveAs(); };
    m_artBar->onUseFittingColumns = [this] { OnUseFittingColumns(); };
    m_image->onFrameChanged = [this] { OnFrameChanged(); };
    m_artBar->onSizeNeeded = [this](const wxSize& size) {
        // The docking manager lays the panes out again once this change of size is over.
        if (FitArtBarPane(*m_aui, m_artBar, size))
            CallAfter([this] { m_aui->Update(); });
    };
    ReadPanel();

    // Files dropped: the drop ends first; the picture is read and converted afterwards.
    const auto open = [this](const wxString& path) { CallAfter([this, path] { m_opener->Open(path); }); };
    SetDropTarget(new PictureDropTarget(open));
    m_image->OpenDroppedFilesWith(open);
    // The preview would otherwise show a dropped file as a page of its own.
    Browser->onFileAsked = [this](const wxString& path) { m_opener->Open(path); };
    Browser->onLoadStarted = [this] { m_zoom->DocumentTaken(); };
    Browser->onLoaded = [this] { m_zoom->DocumentLoaded(); };
    Browser->onContentMeasured = [this](double width, double height, const wxSize& view) {
        m_zoom->ContentMeasured(width, height, view);
    };
    Browser->Bind(wxEVT_SIZE, &KrevoImgFrame::OnPreviewSize, this);
    Browser->SetDropTarget(new PictureDropTarget(open));
    if (wxWebView* view = Browser->GetWebView())
        view->SetDropTarget(new PictureDropTarget(open));
}

void KrevoImgFrame::OnPreviewSize(wxSizeEvent& event)
{
    event.Skip();
    m_zoom->PaneResized();
}

void KrevoImgFrame::BindKeys()
{
    // The keys work wherever the focus is in the window.
    m_copyCommand = wxWindow::NewControlId();
    m_saveCommand = wxWindow::NewControlId();
    std::vector<wxAcceleratorEntry> keys = {
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'C', m_copyCommand),
        wxAcceleratorEntry(wxACCEL_CTRL, 'S', m_saveCommand),
    };
    for (const wxAcceleratorEntry& key : PreviewZoomKeys())
        keys.push_back(key);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCopy(); }, m_copyCommand);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSaveAs(); }, m_saveCommand);
    for (int command : {wxID_ZOOM_IN, wxID_ZOOM_OUT, wxID_ZOOM_100})
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_zoom->Command(event.GetId()); }, command);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_zoom->Fit(); }, kFitMenuId);
}

void KrevoImgFrame::SetWindowSizes()
{
    m_aui->Update();
    const int settingsWidth = m_aui->GetPane(m_settings).best_size.x;
    SetMinClientSize(wxSize(settingsWidth + kMinCentreWidth, kMinClientHeight));
    // Taller by what the settings panel lacks, but no larger than the screen's work area.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(0, display))).GetClientArea();
    const wxSize decorations = GetSize() - GetClientSize();
    const wxSize client = GetClientSize();
    const int lacking = std::max(0, m_settings->GetVirtualSize().y - m_settings->GetClientSize().y);
    SetClientSize(wxSize(std::min(client.x, screen.width - decorations.x),
                         std::min(client.y + lacking, screen.height - decorations.y)));
}

// ---- The original window's handlers ------------------------------------------------------

void KrevoImgFrame::OnButtonClick(wxCommandEvent& event)
{
    (void)event;
    if (m_opener->IsReading() || m_runs->IsRunning()) {
        RequestStop();
        return;
    }
    // Calculate takes the panel as it stands.
    ReadPanel();
    StartConversion();
}

void KrevoImgFrame::OnButtonNewClick(wxCommandEvent& event)
{
    (void)event;
    if (!ButtonNew->IsEnabled())
        return;
    const wxString path = m_opener->AskForFile();
    // A cancelled prompt leaves the picture and its art as they are.
    if (!path.empty())
        m_opener->Open(path);
}

void KrevoImgFrame::OnSliderCmdScrollChanged(wxScrollEvent& event)
{
    (void)event;
    m_settings->TakeTint();
    OnSettingChanged(SettingChange::Moving);
    conversionSettings.tintThreshold = m_model.Settings().tintThreshold;
    conversionSettings.solidCellCacheStale = true;
}

void KrevoImgFrame::OnSliderWidthCmdScrollChanged(wxScrollEvent& event)
{
    (void)event;
    m_settings->TakeSize(true);
    OnSettingChanged(SettingChange::Moving);
}

void KrevoImgFrame::OnSliderHeightCmdScrollChanged(wxScrollEvent& event)
{
    (void)event;
    m_settings->TakeSize(false);
    OnSettingChanged(SettingChange::Moving);
}

void KrevoImgFrame::OnRadioButton1Select(wxCommandEvent& event)
{
    (void)event;
    OnSettingChanged(SettingChange::Made);
    conversionSettings.fillChar = m_model.Settings().fillChar;
}

// ---- The panel ---------------------------------------------------------------------------

PanelState KrevoImgFrame::CurrentPanelState() const
{
    PanelState state;
    m_settings->ReadState(state);
    m_pictureGroup->ReadState(state);
    m_sizeGroup->ReadState(state);
    m_artBar->ReadState(state);
    state.frame = m_image->Frame();
    return state;
}

PanelState KrevoImgFrame::ReadPanel()
{
    m_model.Take(CurrentPanelState());
    ShowWaysToGroupLines();
    return m_model.State();
}

void KrevoImgFrame::ShowWaysToGroupLines()
{
    // Splitting and a place's boxes would both announce boxes in the text: while one is
    // chosen the other is greyed.
    const RunSettings& settings = m_model.Settings();
    m_settings->AllowSplit(settings.target.limitCount == 0);
    m_artBar->AllowTargets(!settings.splitLines);
}

void KrevoImgFrame::ApplyPanelState(const PanelState& state)
{
    const bool darkChanged = m_artBar->DarkBackground() != state.darkBackground;
    m_settings->ApplyState(state);
    m_pictureGroup->ApplyState(state);
    m_sizeGroup->ApplyState(state);
    m_artBar->ApplyState(state);
    m_image->SetFrame(state.frame);
    m_model.Take(state);
    ShowWaysToGroupLines();
    KeepPanelInRecord();
    ShowReading(false);
    ShowEstimate();
    if (darkChanged)
        ShowKeptArt();
}

void KrevoImgFrame::KeepPanelInRecord()
{
    conversionSettings.fillChar = m_model.Settings().fillChar;
    conversionSettings.tintThreshold = m_model.Settings().tintThreshold;
    conversionSettings.solidCellCacheStale = true;
}

void KrevoImgFrame::OnSettingChanged(SettingChange change)
{
    ReadPanel();
    ShowReading(false);
    ShowEstimate();
    if (change == SettingChange::Made)
        FollowPanelLater();
    else if (m_picture.IsOk())
        m_runs->Settle();
}

void KrevoImgFrame::FollowPanelLater()
{
    // Once the event that made the change is over: a click queued with it (Calculate)
    // comes first.
    CallAfter([this] { FollowPanel(); });
}

void KrevoImgFrame::OnFrameChanged()
{
    // Black and white's automatic threshold, as the run takes it: from the cropped part.
    if (m_picture.IsOk()) {
        const PictureFrame onView = FrameOnCopy(m_image->Frame(), m_picture.GetSize(), m_viewPicture.GetSize());
        m_pictureGroup->SetAutomaticThreshold(AutomaticThresholdPercent(FramedPicture(m_viewPicture, onView)));
    }
    OnSettingChanged(SettingChange::Made);
}

void KrevoImgFrame::OnPasteTargetChosen()
{
    PanelState state = ReadPanel();
    const RunSettings settings = RunSettingsOf(state);
    // The art is made for the place's own theme, light or dark.
    state.darkBackground = settings.target.darkByDefault;
    // Splitting and the target's boxes would both group the lines.
    if (settings.target.limitCount > 0 && state.split) {
        state.split = false;
        StatusBar1->SetStatusText(
            wxString::Format(_("\"Split every x chars\" is off: the boxes for %s group the lines."),
                             wxGetTranslation(settings.target.label)),
            0);
    }
    ApplyPanelState(state);
    FollowPanelLater();
}

void KrevoImgFrame::OnDarkBackground()
{
    OnSettingChanged(SettingChange::Made);
    ShowKeptArt();
}

void KrevoImgFrame::OnUseFittingColumns()
{
    const int columns = m_runs->Art().fittingColumns;
    if (m_runs->IsConverting() || columns <= 0)
        return;
    PanelState state = ReadPanel();
    state.columnsOn = true;
    state.columns = columns;
    ApplyPanelState(state);
    StartConversion();
}

void KrevoImgFrame::ShowEstimate()
{
    // A run clears the estimate when it starts; its end shows it again.
    if (m_runs->IsConverting()) {
        m_settings->ShowEstimate(wxString());
        m_sizeGroup->ShowCharacters(wxString());
        return;
    }
    m_settings->ShowEstimate(m_model.EstimateText(m_picture));
    // The count of the characters made holds for as long as the panel makes the same art.
    const KeptArt& art = m_runs->Art();
    const bool sameArt = m_picture.IsOk() && art.complete && MakeTheSameArt(art.settings, m_model.Settings());
    m_sizeGroup->ShowCharacters(sameArt ? CharactersWithMarksText(art.charCount) : wxString());
}

void KrevoImgFrame::ShowReading(bool always)
{
    // The reading as the art will look: art for a dark ground has its light marks where the
    // picture is light, so it looks like the reading for a light ground, shown here.
    PictureSettings settings = m_model.Settings();
    settings.invert = ReadsInverted(settings.reading, m_model.State().invert, false);
    if (m_picture.IsOk())
        settings.frame = FrameOnCopy(settings.frame, m_picture.GetSize(), m_viewPicture.GetSize());
    if (!always && SameReading(settings, m_readingShown))
        return;
    // Black and white picks its threshold from the adjusted picture (the one read with the
    // picture holds for none).
    if (settings.adjustments.IsSet() || !(settings.adjustments == m_readingShown.adjustments))
        m_pictureGroup->SetAutomaticThreshold(AutomaticThresholdPercent(m_viewPicture, settings.adjustments));
    m_readingShown = settings;
    m_image->ShowReading(ReadingPreview(m_viewPicture, settings));
}

// ---- Runs --------------------------------------------------------------------------------

void KrevoImgFrame::StartConversion()
{
    if (!m_picture.IsOk()) {
        // The picture chosen is read, then converted.
        const wxString path = m_opener->AskForFile();
        if (!path.empty())
            m_opener->Open(path);
        return;
    }
    const wxString sizeProblem = m_model.SizeProblem(m_picture);
    if (!sizeProblem.empty()) {
        ShowErrorMessage(sizeProblem, _("Size in characters"));
        return;
    }
    StartRun();
}

void KrevoImgFrame::StartRun()
{
    m_runs->Start(m_picture, m_model.Settings(), m_pictureWarning);
}

void KrevoImgFrame::FollowPanel()
{
    if (!m_picture.IsOk() || m_runs->Follows(m_model.Settings()))
        return;
    // A size passed on the way to another is told in the status bar, not in a message box.
    const wxString sizeProblem = m_model.SizeProblem(m_picture);
    if (!sizeProblem.empty()) {
        StatusBar1->SetStatusText(sizeProblem, 0);
        return;
    }
    StartRun();
}

void KrevoImgFrame::RequestStop()
{
    m_runs->StopSettling();
    m_runBrokenOffByReading = false;
    m_opener->Stop();
    m_runs->Stop();
    ShowButtonState();
}

void KrevoImgFrame::ShowButtonState()
{
    const bool busy = m_opener->IsReading() || m_runs->IsRunning();
    Button->SetLabel(busy ? _("Cancel") : _("Calculate Krevo-Image"));
}

void KrevoImgFrame::OnArtChanged()
{
    const KeptArt& art = m_runs->Art();
    m_artBar->ShowArt(art, art.made && !m_runs->IsConverting());
    ShowEstimate();
}

void KrevoImgFrame::ShowArtDocument(const wxString& body)
{
    ShowHtmlDocument(body, conversionSettings.previewFontSize, Browser,
                     LookOf(m_artBar->DarkBackground()).In(m_runs->Art().settings.fontProfile));
}

void KrevoImgFrame::ShowKeptArt()
{
    // While a run goes on, its next document takes the new look.
    if (m_runs->Art().made && !m_runs->IsConverting())
        ShowArtDocument(conversionSettings.outputText);
}

std::string KrevoImgFrame::ChosenArtText() const
{
    const KeptArt& art = m_runs->Art();
    if (!art.made)
        return std::string();
    return ArtText(conversionSettings.outputText, art.boxes, m_artBar->ChosenBox());
}

void KrevoImgFrame::CopyArt()
{
    std::string text = ChosenArtText();
    if (GetMenuBar()->IsChecked(kAddDescriptionMenuId))
        text = TextWithDescription(std::move(text), m_artBar->Description());
    if (!PutTextOnClipboard(text)) {
        StatusBar1->SetStatusText(_("The clipboard could not be opened: nothing was copied."), 0);
        return;
    }
    StatusBar1->SetStatusText(CopiedStatus(m_artBar->ChosenBox(), m_runs->Art().boxes.Count(), text), 0);
}

bool KrevoImgFrame::SaveArt(const wxString& path)
{
    const RunSettings& made = m_runs->Art().settings;
    const bool picture = FormatForPath(path.utf8_string()) == DocumentFormat::Png;
    const SavedArt saved = SaveArtAs(
        path, conversionSettings.outputText,
        picture ? PictureLook(made.fontProfile, made.target.profile, m_artBar->DarkBackground())
                : SavedDocumentLook(made.fontProfile, m_artBar->DarkBackground()),
        m_artBar->Description());
    StatusBar1->SetStatusText(saved.status, 0);
    if (!saved.saved)
        ShowErrorMessage(saved.status, _("Save As"));
    return saved.saved;
}

SavePlace KrevoImgFrame::SaveSuggestion() const
{
    return SuggestedSavePlace(m_picturePath, m_saveFolder);
}

void KrevoImgFrame::OnCopy()
{
    if (!m_runs->Art().made || m_runs->IsConverting()) {
        StatusBar1->SetStatusText(NoArtYetText(), 0);
        return;
    }
    CopyArt();
}

void KrevoImgFrame::OnCopyPicture()
{
    if (!m_runs->Art().made || m_runs->IsConverting()) {
        StatusBar1->SetStatusText(NoArtYetText(), 0);
        return;
    }
    const RunSettings& made = m_runs->Art().settings;
    const std::string png =
        DocumentBytes(conversionSettings.outputText, DocumentFormat::Png,
                      PictureLook(made.fontProfile, made.target.profile, m_artBar->DarkBackground()),
                      m_artBar->Description());
    if (png.empty()) {
        StatusBar1->SetStatusText(_("The art is too wide to be drawn as a picture: nothing was copied."), 0);
        return;
    }
    StatusBar1->SetStatusText(PutPictureOnClipboard(png) ? _("The art is copied as a picture.")
                                                         : _("The clipboard could not be opened: nothing was copied."),
                              0);
}

void KrevoImgFrame::OnSaveAs()
{
    if (!m_runs->Art().made || m_runs->IsConverting()) {
        StatusBar1->SetStatusText(NoArtYetText(), 0);
        return;
    }
    const wxString path = m_savePathSelector ? m_savePathSelector(this) : AskSavePath(this, SaveSuggestion());
    if (path.empty())
        return;
    if (SaveArt(path))
        m_saveFolder = wxFileName(path).GetPath();
}

// ---- Pictures ----------------------------------------------------------------------------

void KrevoImgFrame::OpenAndConvert(const wxString& path)
{
    m_opener->Open(path);
}

void KrevoImgFrame::SetFileSelector(FileSelector selector)
{
    m_opener->SetFileSelector(std::move(selector));
}

void KrevoImgFrame::OnPictureRead(const ReadPicture& read)
{
    const PictureLoadResult& loaded = read.loaded;
    const bool runBrokenOff = m_runBrokenOffByReading;
    m_runBrokenOffByReading = false;
    if (!loaded.IsOk()) {
        // The message goes to the user through the library's error log: a box once events
        // run, also when the picture came with a drop or at start-up. The picture shown and
        // its art stay; a run of it that the reading broke off starts again.
        wxLogError("%s", loaded.message);
        ShowButtonState();
        if (runBrokenOff && m_picture.IsOk() && !m_runs->IsConverting())
            StartRun();
        return;
    }
    KeepPicture(loaded.image, read.viewCopy, read.automaticThreshold);
    m_picturePath = read.path;
    m_pictureWarning = loaded.warning;
    if (!loaded.warning.empty())
        StatusBar1->SetStatusText(loaded.warning, 0);
    // The picture read is converted at once, as Calculate converts it.
    if (m_picture.IsOk() && !m_runs->IsConverting()) {
        wxCommandEvent start;
        OnButtonClick(start);
    }
}

void KrevoImgFrame::SetPicture(const wxImage& picture)
{
    const wxImage view = ViewCopy(picture);
    KeepPicture(picture, view, AutomaticThresholdPercent(view));
}

void KrevoImgFrame::KeepPicture(const wxImage& picture, const wxImage& viewCopy, int automaticThreshold)
{
    // A new picture is converted whole, as it stands.
    m_image->NewPicture(picture.IsOk() ? picture.GetSize() : wxSize());
    ReadPanel();
    m_picture = picture;
    m_picturePath.clear();
    // A description is the picture's own.
    m_artBar->SetDescription(wxString());
    PictureReplaced();
    m_viewPicture = viewCopy;
    m_pictureWarning.clear();
    // With no picture, Calculate asks for one.
    conversionSettings.askForImage = !m_picture.IsOk();
    m_pictureGroup->SetAutomaticThreshold(automaticThreshold);
    ShowReading(true);
    ShowEstimate();
}

void KrevoImgFrame::PictureReplaced()
{
    // No run of the old picture goes on, and the new one's art follows the panel as it
    // stands from now on.
    if (m_runs->IsConverting()) {
        m_runs->Retire();
        ShowButtonState();
        Gauge1->SetValue(0);
        OnArtChanged();
    }
    m_runs->StopSettling();
    m_runs->FollowFrom(m_model.Settings());
}

void KrevoImgFrame::ShowErrorMessage(const wxString& message, const wxString& caption)
{
    if (m_messageShower) {
        m_messageShower(message, caption);
        return;
    }
    wxMessageBox(message, caption, wxICON_ERROR);
}

// ---- Remembered settings and closing -------------------------------------------------------

void KrevoImgFrame::UseSettingsFile(const wxString& path)
{
    m_settingsStore = std::make_unique<SettingsStore>(path);
    wxFileConfig& settings = m_settingsStore->Config();
    ApplyPanelState(ReadPanelState(settings));
    m_opener->LoadRemembered(settings);
    m_saveFolder = ReadSaveFolder(settings);
    PlaceWindow(*this, ReadWindowPlacement(settings));
    ShowSettingsReport();
}

bool KrevoImgFrame::SaveSettings()
{
    if (!m_settingsStore)
        return false;
    wxFileConfig& settings = m_settingsStore->Config();
    WritePanelState(settings, CurrentPanelState());
    m_opener->SaveRemembered(settings);
    WriteSaveFolder(settings, m_saveFolder);
    WriteWindowPlacement(settings, PlacementOf(*this));
    const bool saved = m_settingsStore->Save();
    ShowSettingsReport();
    return saved;
}

void KrevoImgFrame::ShowSettingsReport()
{
    const wxString report = m_settingsStore->TakeReport();
    if (!report.empty())
        ShowErrorMessage(report, _("Settings"));
}

void KrevoImgFrame::OnClose(wxCloseEvent& event)
{
    SaveSettings();
    // The threads are joined when the window goes; stopped now, they are quick about it.
    m_runs->StopAll();
    // A picture being read is stopped and waited for: one drawn in a child process ends at
    // once, another decoding finishes first, with the window already gone from view.
    m_opener->Retire();
    if (m_opener->IsWindingDown())
        Hide();
    event.Skip();
}
