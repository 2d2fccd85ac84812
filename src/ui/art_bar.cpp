// The art bar, a pane below the preview: where the art is pasted (the Paste into group),
// the box to copy, Copy and Save As with their keys, the preview's dark background, and
// the offer of the widest art that fits when a line does not.
#include <vector>

#include <wx/accel.h>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include "engine/status_text.h"
#include "output/show_html_document.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"
#include "ui/run_report.h"

const long KrevoImgFrame::ID_PANELART = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTBOX = wxNewId();
const long KrevoImgFrame::ID_SPINCTRLBOX = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTBOXCOUNT = wxNewId();
const long KrevoImgFrame::ID_BUTTONCOPY = wxNewId();
const long KrevoImgFrame::ID_BUTTONSAVE = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXDARK = wxNewId();
const long KrevoImgFrame::ID_BUTTONFIT = wxNewId();

namespace {

// Room around each control group of the bar, and between two groups on one line.
constexpr int kArtBarMargin = 4;
constexpr int kArtBarGroupGap = 8;

// "(all of 12)" while the whole art is chosen, "of 12" for one box.
wxString BoxCountText(long chosen, size_t boxes)
{
    const wxString count = FormatCount(static_cast<double>(boxes));
    return chosen == 0 ? wxString::Format(_("(all of %s)"), count) : wxString::Format(_("of %s"), count);
}

} // namespace

void KrevoImgFrame::CreateArtBar()
{
    const wxPoint at = wxDefaultPosition;
    const wxSize size = wxDefaultSize;
    const int centre = wxALIGN_CENTER_VERTICAL;
    PanelArt = new wxPanel(this, ID_PANELART, at, size, wxTAB_TRAVERSAL | wxNO_BORDER, "ID_PANELART");

    auto* pasteGroup = new wxBoxSizer(wxHORIZONTAL);
    auto* customGroup = new wxBoxSizer(wxHORIZONTAL);
    CreatePasteGroup(pasteGroup, customGroup);
    CheckBoxDark = new wxCheckBox(PanelArt, ID_CHECKBOXDARK, _("Dark background"), at, size, 0,
                                  wxDefaultValidator, "ID_CHECKBOXDARK");
    CheckBoxDark->SetToolTip(_("Show the art as a chat with a dark theme shows it: light text on a dark ground"));

    auto* boxGroup = new wxBoxSizer(wxHORIZONTAL);
    StaticTextBox = new wxStaticText(PanelArt, ID_STATICTEXTBOX, _("Box"), at, size, 0, "ID_STATICTEXTBOX");
    SpinCtrlBox = new wxSpinCtrl(PanelArt, ID_SPINCTRLBOX, "0", at, wxSize(120, -1), wxSP_ARROW_KEYS, 0, 0, 0,
                                 "ID_SPINCTRLBOX");
    SpinCtrlBox->SetToolTip(_("The box that Copy takes; 0 takes the whole art"));
    // Made with a wide count, so that the row keeps room for the counts of large art.
    StaticTextBoxCount = new wxStaticText(PanelArt, ID_STATICTEXTBOXCOUNT, BoxCountText(0, 99999), at, size, 0,
                                          "ID_STATICTEXTBOXCOUNT");
    ButtonCopy = new wxButton(PanelArt, ID_BUTTONCOPY, _("Copy"), at, size, wxBU_EXACTFIT, wxDefaultValidator,
                              "ID_BUTTONCOPY");
    ButtonCopy->SetToolTip(_("Put the art, or the box chosen, on the clipboard as plain text (Ctrl+Shift+C)"));
    ButtonSave = new wxButton(PanelArt, ID_BUTTONSAVE, _("Save As..."), at, size, wxBU_EXACTFIT, wxDefaultValidator,
                              "ID_BUTTONSAVE");
    ButtonSave->SetToolTip(_("Write the art to a text file (.txt) or a document (.xhtml, .html) (Ctrl+S)"));
    ButtonFit = new wxButton(PanelArt, ID_BUTTONFIT, FittingColumnsLabel(kColumnsRange.maximum), at, size,
                             wxBU_EXACTFIT, wxDefaultValidator, "ID_BUTTONFIT");
    // Exactly as wide as their labels and a little room on both sides.
    for (wxButton* button : {ButtonCopy, ButtonSave, ButtonFit})
        button->SetMinSize(wxSize(button->GetBestSize().x + 16, -1));
    boxGroup->Add(StaticTextBox, 0, centre | wxRIGHT, 6);
    boxGroup->Add(SpinCtrlBox, 0, centre | wxRIGHT, 4);
    boxGroup->Add(StaticTextBoxCount, 0, centre);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ButtonCopy, 0, centre | wxRIGHT, 4);
    buttons->Add(ButtonSave, 0, centre);

    // The groups one after the other, on as many lines as the bar's width asks: one line
    // beside a wide preview, up to one line a group beside a narrow one. A group is never
    // split, and a line does not start with the space between groups.
    auto* bar = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    bar->Add(pasteGroup, 0, centre | wxALL, kArtBarMargin);
    bar->Add(customGroup, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(CheckBoxDark, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(boxGroup, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(buttons, 0, centre | wxALL, kArtBarMargin);
    bar->AddSpacer(kArtBarGroupGap);
    bar->Add(ButtonFit, 0, centre | wxALL, kArtBarMargin);
    PanelArt->SetSizer(bar);
    // Laid out by LayOutArtBar, which also sets the pane's height.
    PanelArt->SetAutoLayout(false);
    PanelArt->Bind(wxEVT_SIZE, &KrevoImgFrame::OnArtBarSize, this);
}

void KrevoImgFrame::AddArtBarPane()
{
    // Below the preview, as high as its lines of groups and never higher (see
    // LayOutArtBar, which follows the bar's width).
    const wxSize best = PanelArt->GetSizer()->GetMinSize();
    AuiManager1->AddPane(PanelArt, wxAuiPaneInfo()
                                       .Name("Art")
                                       .Caption(_("Art"))
                                       .CaptionVisible(false)
                                       .CloseButton(false)
                                       .Center()
                                       .Position(2)
                                       .Dockable(false)
                                       .Floatable(false)
                                       .Movable(false)
                                       .BestSize(best)
                                       .MinSize(wxSize(-1, best.y))
                                       .Fixed()
                                       .PaneBorder(false));
    AuiManager1->GetPane(PanelArt).dock_proportion = 0;
    RefreshArtBar();
}

void KrevoImgFrame::BindArtHandlers()
{
    // The keys work wherever the focus is in the window.
    std::vector<wxAcceleratorEntry> keys = {
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'C', ID_BUTTONCOPY),
        wxAcceleratorEntry(wxACCEL_CTRL, 'S', ID_BUTTONSAVE),
    };
    BindPreviewZoom(keys);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    Bind(wxEVT_BUTTON, &KrevoImgFrame::OnCopy, this, ID_BUTTONCOPY);
    Bind(wxEVT_MENU, &KrevoImgFrame::OnCopy, this, ID_BUTTONCOPY);
    Bind(wxEVT_BUTTON, &KrevoImgFrame::OnSaveAs, this, ID_BUTTONSAVE);
    Bind(wxEVT_MENU, &KrevoImgFrame::OnSaveAs, this, ID_BUTTONSAVE);
    Bind(wxEVT_BUTTON, &KrevoImgFrame::OnUseFittingColumns, this, ID_BUTTONFIT);
    Bind(wxEVT_SPINCTRL, &KrevoImgFrame::OnBoxChoice, this, ID_SPINCTRLBOX);
    Bind(wxEVT_CHECKBOX, &KrevoImgFrame::OnDarkBackground, this, ID_CHECKBOXDARK);
    Bind(wxEVT_CHOICE, &KrevoImgFrame::OnPasteTargetChoice, this, ID_CHOICETARGET);
    Bind(wxEVT_SPINCTRL, &KrevoImgFrame::OnPasteTargetCustom, this, ID_SPINCTRLCUSTOM);
    for (long id : {ID_CHECKBOXCOLUMNS, ID_CHECKBOXROWS})
        Bind(wxEVT_CHECKBOX, &KrevoImgFrame::OnSizeChoice, this, id);
    for (long id : {ID_SPINCTRLCOLUMNS, ID_SPINCTRLROWS})
        Bind(wxEVT_SPINCTRL, &KrevoImgFrame::OnSizeChoice, this, id);
}

void KrevoImgFrame::RefreshArtBar()
{
    const bool ready = m_art.made && !IsConverting();
    ButtonCopy->Enable(ready);
    ButtonSave->Enable(ready);
    const size_t boxes = m_art.made ? m_art.boxes.Count() : 0;
    SpinCtrlBox->SetRange(0, static_cast<int>(boxes));
    SpinCtrlBox->SetValue(0);
    SpinCtrlBox->Enable(ready && boxes > 1);
    StaticTextBox->Enable(ready && boxes > 1);
    StaticTextBoxCount->SetLabel(BoxCountText(0, boxes));
    StaticTextBoxCount->Enable(ready && boxes > 1);
    const bool offer = ready && m_art.fittingColumns > 0;
    if (offer) {
        ButtonFit->SetLabel(FittingColumnsLabel(m_art.fittingColumns));
        ButtonFit->SetToolTip(OverLongLineSentence(m_art.boxes, m_art.settings.target, m_art.fittingColumns));
    }
    ButtonFit->Show(offer);
    LayOutArtBar();
}

void KrevoImgFrame::OnBoxChoice(wxCommandEvent& event)
{
    (void)event;
    StaticTextBoxCount->SetLabel(BoxCountText(SpinCtrlBox->GetValue(), m_art.made ? m_art.boxes.Count() : 0));
    LayOutArtBar();
}

void KrevoImgFrame::ShowArtDocument(const wxString& body)
{
    ShowHtmlDocument(body, conversionSettings.previewFontSize, Browser,
                     CheckBoxDark->GetValue() ? DocumentLook::Dark : DocumentLook::Light);
}

void KrevoImgFrame::ShowKeptArt()
{
    // While a run goes on, its next document takes the new look.
    if (m_art.made && !IsConverting())
        ShowArtDocument(conversionSettings.outputText);
}

void KrevoImgFrame::OnDarkBackground(wxCommandEvent& event)
{
    (void)event;
    ShowKeptArt();
}

void KrevoImgFrame::OnUseFittingColumns(wxCommandEvent& event)
{
    (void)event;
    if (IsConverting() || m_art.fittingColumns <= 0)
        return;
    CheckBoxColumns->SetValue(true);
    SpinCtrlColumns->SetValue(m_art.fittingColumns);
    EnableSizeAndPasteGroups(true);
    RefreshEstimateLabel();
    StartConversion();
}
