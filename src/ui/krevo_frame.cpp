#include "ui/krevo_frame.h"

#include <algorithm>

#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/font.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "engine/run_settings.h"
#include "output/web_control.h"
#include "ui/conversion_settings.h"
#include "ui/panel_controls.h"
#include "ui/picture_reader.h"

const long KrevoImgFrame::ID_BUTTON = wxNewId();
const long KrevoImgFrame::ID_GAUGE1 = wxNewId();
const long KrevoImgFrame::ID_SLIDER = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTREDUCE = wxNewId();
const long KrevoImgFrame::ID_STATICTEXT = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTWH = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTINFO = wxNewId();
const long KrevoImgFrame::ID_SLIDERWIDTH = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTWIDTH = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTHEIGHT = wxNewId();
const long KrevoImgFrame::ID_SLIDERHEIGHT = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTMISC = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXSPEED = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXCROP = wxNewId();
const long KrevoImgFrame::ID_RADIOBUTTON1 = wxNewId();
const long KrevoImgFrame::ID_RADIOBUTTON2 = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTFILL = wxNewId();
const long KrevoImgFrame::ID_RADIOBUTTON3 = wxNewId();
const long KrevoImgFrame::ID_RADIOBUTTON4 = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXPRE = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTLABEL = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXBORDER = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXBLUR = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXSPLIT = wxNewId();
const long KrevoImgFrame::ID_SPINCTRLSPLIT = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTSPLIT = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXAR = wxNewId();
const long KrevoImgFrame::ID_PANEL1 = wxNewId();
const long KrevoImgFrame::ID_BUTTONNEW = wxNewId();
const long KrevoImgFrame::ID_STATICBITMAPVIEW = wxNewId();
const long KrevoImgFrame::ID_PANELIMAGE = wxNewId();
const long KrevoImgFrame::ID_STATUSBAR1 = wxNewId();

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

wxString IdName(const char* literal)
{
    return wxString(literal);
}

// Several panes share one name; the docking manager wants names to be unique, so a name
// that is already taken gets the control's window name appended.
wxString PaneName(wxAuiManager* manager, const wxString& name, wxWindow* window)
{
    if (!manager->GetPane(name).IsOk())
        return name;
    return name + "_" + window->GetName();
}

wxString SplitStartText()
{
    return wxString::Format("%ld", kSplitStart);
}

// The settings panel has two columns of this width: the run's settings, then the Picture
// group.
constexpr int kSettingsColumnWidth = 232;
} // namespace

KrevoImgFrame::KrevoImgFrame(wxWindow* parent, wxWindowID id)
{
    (void)id; // the frame is always created with wxID_ANY
    Create(parent, wxID_ANY, _("Krevo-Image Creator v1.0"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE, "id");
    // The menu bar comes above the client area, which keeps its size.
    CreateMenuBar();
    // 700 pixels and a column of the settings wide; SetWindowSizes makes the window as
    // high as the settings need.
    SetClientSize(wxSize(700 + kSettingsColumnWidth, 585));
    AuiManager1 = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
    // A side pane may take three quarters of the width, so that both columns of the
    // settings fit down to the window's smallest width.
    AuiManager1->SetDockSizeConstraint(0.75, 0.75);

    Button = new wxButton(this, ID_BUTTON, _("Calculate Krevo-Image"), wxPoint(28, 590), wxSize(214, 27),
                          wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, IdName("ID_BUTTON"));
    Button->SetFocus();
    Button->SetFont(ButtonFont());
    AuiManager1->AddPane(Button, wxAuiPaneInfo()
                                     .Name(PaneName(AuiManager1, "PaneName", Button))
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

    Gauge1 = new wxGauge(this, ID_GAUGE1, 100, wxPoint(431, 582), wxDefaultSize, 0, wxDefaultValidator,
                         IdName("ID_GAUGE1"));
    AuiManager1->AddPane(Gauge1, wxAuiPaneInfo()
                                     .Name(PaneName(AuiManager1, "PaneName", Gauge1))
                                     .Caption(_("Pane caption"))
                                     .CaptionVisible(false)
                                     .CloseButton(false)
                                     .Bottom()
                                     .Position(2)
                                     .Dockable(false)
                                     .PaneBorder(false));

    // Scrolls up and down when the window is lower than its controls.
    Panel1 = new wxScrolledWindow(this, ID_PANEL1, wxPoint(466, 214), wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE | wxVSCROLL,
                                  IdName("ID_PANEL1"));
    Panel1->SetMinSize(wxSize(230, 0));
    CreateSettingsPanel();
    ColumnPlacer secondColumn(kSettingsColumnWidth + 8, 8);
    CreatePictureGroup(secondColumn);
    CreateSizeGroup(secondColumn);
    AuiManager1->AddPane(Panel1, wxAuiPaneInfo()
                                     .Name("Pane")
                                     .Caption(_("Settings"))
                                     .CaptionVisible(false)
                                     .Right()
                                     .Position(0)
                                     .Floatable(false)
                                     .MinSize(wxSize(230, 0))
                                     .Movable(false)
                                     .Fixed());
    // As wide as its controls.
    FitSettingsPanel();

    ButtonNew = new wxButton(this, ID_BUTTONNEW, _("Open New Image"), wxPoint(83, 516), wxSize(153, 27),
                             wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, IdName("ID_BUTTONNEW"));
    ButtonNew->SetFont(OpenButtonFont());
    AuiManager1->AddPane(ButtonNew, wxAuiPaneInfo()
                                        .Name(PaneName(AuiManager1, "PaneName", ButtonNew))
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

    PanelImage = new wxPanel(this, ID_PANELIMAGE, wxPoint(119, 100), wxDefaultSize,
                             wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, IdName("ID_PANELIMAGE"));
    PanelImage->SetBackgroundColour(wxColour(255, 255, 255));
    StaticBitmapView = new wxStaticBitmap(PanelImage, ID_STATICBITMAPVIEW, wxNullBitmap, wxPoint(0, 0),
                                          wxSize(57, 49), wxFULL_REPAINT_ON_RESIZE,
                                          IdName("ID_STATICBITMAPVIEW"));
    PanelImage->Bind(wxEVT_SIZE, &KrevoImgFrame::OnImagePaneSize, this);
    AuiManager1->AddPane(PanelImage, wxAuiPaneInfo()
                                         .Name(PaneName(AuiManager1, "PaneName", PanelImage))
                                         .Caption(_("Image"))
                                         .CaptionVisible(false)
                                         .MaximizeButton()
                                         .Center()
                                         .Position(0));
    CreateArtBar();
    AuiManager1->Update();

    StatusBar1 = new wxStatusBar(this, ID_STATUSBAR1, 0, IdName("ID_STATUSBAR1"));
    const int fieldWidths[1] = {-10};
    const int fieldStyles[1] = {wxSB_NORMAL};
    StatusBar1->SetFieldsCount(1, fieldWidths);
    StatusBar1->SetStatusStyles(1, fieldStyles);
    SetStatusBar(StatusBar1);

    BindHandlers();
    SetPicture(wxImage());

    Browser = new KrevoWebControl(this, ID_BROWSER, wxPoint(0, 200), wxSize(1024, 768));
    AuiManager1->AddPane(Browser, wxAuiPaneInfo().Name("Browser").CenterPane().Position(1));
    // The ways in for pictures besides the Open New Image button.
    SetDropTargets();
    BindOpeningHandlers();
    AddArtBarPane();
    EnableSizeAndPasteGroups(true);
    SetWindowSizes();
}

void KrevoImgFrame::CreateSettingsPanel()
{
    Slider = new wxSlider(Panel1, ID_SLIDER, kTintStartPosition, kTintRange.minimum, kTintRange.maximum, wxPoint(8, 128), wxSize(176, 22), 0,
                          wxDefaultValidator, IdName("ID_SLIDER"));
    EnsureDrawableHeight(Slider);
    StaticTextReduce = new wxStaticText(Panel1, ID_STATICTEXTREDUCE, _("Number of Krevos (Tint)"),
                                        wxPoint(8, 112), wxDefaultSize, 0, IdName("ID_STATICTEXTREDUCE"));
    SetLabelFont(StaticTextReduce, HeadingFont());
    StaticText = new wxStaticText(Panel1, ID_STATICTEXT, wxString::Format(_("%i"), kTintStartPosition), wxPoint(192, 128), wxSize(40, 16), 0,
                                  IdName("ID_STATICTEXT"));
    StaticTextWH = new wxStaticText(Panel1, ID_STATICTEXTWH, _("Set Width and Height"), wxPoint(8, 152),
                                    wxDefaultSize, 0, IdName("ID_STATICTEXTWH"));
    SetLabelFont(StaticTextWH, HeadingFont());
    StaticTextInfo = new wxStaticText(
        Panel1, ID_STATICTEXTINFO,
        _("Use this option to limit the total number of lines or maximum number of root-characters for each "
          "line."),
        wxPoint(8, 168), wxSize(216, 72), 0, IdName("ID_STATICTEXTINFO"));
    SliderWidth = new wxSlider(Panel1, ID_SLIDERWIDTH, kGridStart, kGridRange.minimum, kGridRange.maximum, wxPoint(96, 240), wxSize(128, 22), 0,
                               wxDefaultValidator, IdName("ID_SLIDERWIDTH"));
    EnsureDrawableHeight(SliderWidth);
    StaticTextWidth = new wxStaticText(Panel1, ID_STATICTEXTWIDTH, _("Width   100%"), wxPoint(8, 240),
                                       wxDefaultSize, 0, IdName("ID_STATICTEXTWIDTH"));
    StaticTextHeight = new wxStaticText(Panel1, ID_STATICTEXTHEIGHT, _("Height 100%"), wxPoint(8, 264),
                                        wxDefaultSize, 0, IdName("ID_STATICTEXTHEIGHT"));
    SliderHeight = new wxSlider(Panel1, ID_SLIDERHEIGHT, kGridStart, kGridRange.minimum, kGridRange.maximum, wxPoint(96, 264), wxSize(128, 22), 0,
                                wxDefaultValidator, IdName("ID_SLIDERHEIGHT"));
    EnsureDrawableHeight(SliderHeight);
    StaticTextMisc = new wxStaticText(Panel1, ID_STATICTEXTMISC, _("Miscellaneous Options"), wxPoint(8, 352),
                                      wxDefaultSize, 0, IdName("ID_STATICTEXTMISC"));
    SetLabelFont(StaticTextMisc, HeadingFont());
    CheckBoxSpeed = new wxCheckBox(Panel1, ID_CHECKBOXSPEED, _("Improve speed (lower quality)"),
                                   wxPoint(8, 472), wxDefaultSize, 0, wxDefaultValidator,
                                   IdName("ID_CHECKBOXSPEED"));
    CheckBoxSpeed->SetValue(true);
    CheckBoxCrop = new wxCheckBox(Panel1, ID_CHECKBOXCROP, _("Block Mode"), wxPoint(8, 88), wxDefaultSize, 0,
                                  wxDefaultValidator, IdName("ID_CHECKBOXCROP"));
    CheckBoxCrop->SetValue(false);
    RadioButton1 = new wxRadioButton(Panel1, ID_RADIOBUTTON1, _(kFillChoices[0].label),
                                     wxPoint(8, 24), wxDefaultSize, 0, wxDefaultValidator,
                                     IdName("ID_RADIOBUTTON1"));
    RadioButton1->SetValue(true);
    RadioButton2 = new wxRadioButton(Panel1, ID_RADIOBUTTON2, _(kFillChoices[1].label), wxPoint(8, 40),
                                     wxDefaultSize, 0, wxDefaultValidator, IdName("ID_RADIOBUTTON2"));
    StaticTextFill = new wxStaticText(Panel1, ID_STATICTEXTFILL, _("Fill empty space with"), wxPoint(8, 8),
                                      wxDefaultSize, 0, IdName("ID_STATICTEXTFILL"));
    SetLabelFont(StaticTextFill, HeadingFont());
    RadioButton3 = new wxRadioButton(Panel1, ID_RADIOBUTTON3, _(kFillChoices[2].label), wxPoint(8, 56), wxDefaultSize, 0,
                                     wxDefaultValidator, IdName("ID_RADIOBUTTON3"));
    RadioButton4 = new wxRadioButton(Panel1, ID_RADIOBUTTON4, _(kFillChoices[3].label), wxPoint(8, 72), wxDefaultSize, 0,
                                     wxDefaultValidator, IdName("ID_RADIOBUTTON4"));
    CheckBoxPre = new wxCheckBox(Panel1, ID_CHECKBOXPRE, _("Show preview (slow)"), wxPoint(8, 496),
                                 wxDefaultSize, 0, wxDefaultValidator, IdName("ID_CHECKBOXPRE"));
    CheckBoxPre->SetValue(false);
    StaticTextLabel = new wxStaticText(Panel1, ID_STATICTEXTLABEL, wxEmptyString, wxPoint(8, 288),
                                       wxSize(216, 56), 0, IdName("ID_STATICTEXTLABEL"));
    CheckBoxBorder = new wxCheckBox(Panel1, ID_CHECKBOXBORDER, _("Add 10px white border to img"),
                                    wxPoint(8, 368), wxSize(216, 24), 0, wxDefaultValidator,
                                    IdName("ID_CHECKBOXBORDER"));
    // No narrower than its text: GTK cannot draw a check box in less room.
    CheckBoxBorder->SetSize(wxSize(std::max(216, CheckBoxBorder->GetBestSize().x), 24));
    CheckBoxBorder->SetValue(true);
    CheckBoxBlur = new wxCheckBox(Panel1, ID_CHECKBOXBLUR, _("Blur image (for very thin lines)"),
                                  wxPoint(8, 392), wxDefaultSize, 0, wxDefaultValidator,
                                  IdName("ID_CHECKBOXBLUR"));
    CheckBoxBlur->SetValue(false);
    CheckBoxSplit = new wxCheckBox(Panel1, ID_CHECKBOXSPLIT, _("Split every x chars:"), wxPoint(8, 416),
                                   wxDefaultSize, 0, wxDefaultValidator, IdName("ID_CHECKBOXSPLIT"));
    CheckBoxSplit->SetValue(false);
    SpinCtrlSplit = new wxSpinCtrl(Panel1, ID_SPINCTRLSPLIT, SplitStartText(), wxPoint(32, 440), wxDefaultSize, 0,
                                   kSplitRange.minimum, kSplitRange.maximum, kSplitStart,
                                   IdName("ID_SPINCTRLSPLIT"));
    SpinCtrlSplit->SetValue(SplitStartText());
    StaticTextSplit = new wxStaticText(Panel1, ID_STATICTEXTSPLIT,
                                       _("(use this for myspace.com\n or Instant Messaging)"), wxPoint(32, 440),
                                       wxDefaultSize, 0, IdName("ID_STATICTEXTSPLIT"));
    CheckBoxAR = new wxCheckBox(Panel1, ID_CHECKBOXAR, _("Preserve Aspect"), wxPoint(96, 216), wxDefaultSize, 0,
                                wxDefaultValidator, IdName("ID_CHECKBOXAR"));
    CheckBoxAR->SetValue(true);

    // The split count stands below its check box, which keeps its whole label: GTK 3's spin
    // control with its two buttons is wider than the room beside the label. The hint and
    // the last two options follow below it.
    const struct {
        wxWindow* control;
        int left;
        int gapBelow;
    } below[] = {
        {SpinCtrlSplit, 32, 2},
        {StaticTextSplit, 32, 0},
        {CheckBoxSpeed, 8, 2},
        {CheckBoxPre, 8, 0},
    };
    int y = CheckBoxSplit->GetRect().GetBottom() + 1 + 2;
    for (const auto& place : below) {
        place.control->Move(place.left, y);
        y += place.control->GetSize().y + place.gapBelow;
    }
}

KrevoImgFrame::~KrevoImgFrame()
{
    // The docking manager must let go of the frame before the frame is destroyed.
    AuiManager1->UnInit();
    delete AuiManager1;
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
    for (long id : {ID_RADIOASDRAWN, ID_RADIOPHOTO, ID_RADIOBLACKWHITE})
        Connect(id, wxEVT_COMMAND_RADIOBUTTON_SELECTED, wxCommandEventHandler(KrevoImgFrame::OnPictureChoice));
    for (long id : {ID_CHECKBOXINVERT, ID_CHECKBOXAUTOMATIC})
        Connect(id, wxEVT_COMMAND_CHECKBOX_CLICKED, wxCommandEventHandler(KrevoImgFrame::OnPictureChoice));
    // The picture is read again while a slider is dragged, not only where it is let go.
    for (long id : {ID_SLIDERDETAIL, ID_SLIDERTHRESHOLD}) {
        for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED})
            Connect(id, type, wxScrollEventHandler(KrevoImgFrame::OnPictureSliderScroll));
    }
    BindArtHandlers();
    BindRunFollowing();
    // Any change of a setting may make the art differ from the last run's: the estimate is
    // refreshed once the control's own handler has run.
    for (wxWindow* panel : {static_cast<wxWindow*>(Panel1), static_cast<wxWindow*>(PanelArt)}) {
        const auto refreshLater = [this](wxCommandEvent& event) {
            event.Skip();
            CallAfter([this] { RefreshEstimateLabel(); });
        };
        panel->Bind(wxEVT_CHECKBOX, refreshLater);
        panel->Bind(wxEVT_RADIOBUTTON, refreshLater);
        panel->Bind(wxEVT_SLIDER, refreshLater);
        panel->Bind(wxEVT_SPINCTRL, refreshLater);
        panel->Bind(wxEVT_CHOICE, refreshLater);
    }
}
