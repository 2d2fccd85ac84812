/*
 * Builds the scrolling settings pane with every control at a fixed pixel position and gives each
 * control to the frame through `FormControls`. It then moves the split count, its hint and the
 * last two check boxes below the split check box, and binds change reporting. `ReadState` and
 * `ApplyState` copy values between the controls and a `PanelState`. The frame calls `TakeTint` and
 * `TakeSize` after a tint or size slider changes, which keeps the labels and the Preserve Aspect
 * pairing in step. Check boxes, the split count and a moving slider reach `onChanged` through
 * `Report`. `FitScrollArea` measures every child, so it belongs after the second column is filled.
 */
#include "ui/settings_panel.h"

#include <algorithm>
#include <iterator>

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "engine/run_settings.h"
#include "ui/panel_controls.h"

namespace {

// The first column's controls end at this x; the second column starts a little right of it.
constexpr int kFirstColumnWidth = 232;
// Room left right of and below the last controls.
constexpr int kPanelMargin = 8;
// One turn of the mouse wheel scrolls the panel by this many pixels (a line).
constexpr int kPanelScrollStep = 16;

// The split count's start value as text; the spin control gets it at construction and again right
// after.
wxString SplitStartText()
{
    return wxString::Format("%ld", kSplitStart);
}

// The slider's share of its range, truncated: 0 at the coarsest grid, 100 at the finest.
wxString SizePercentText(int sliderValue)
{
    // The multiplication comes before the division so precision is kept; for a range of 1 to 11,
    // position 6 gives (6 - 1) * 100 / 10 = 50%.
    const long span = kGridRange.maximum - kGridRange.minimum;
    return wxString::Format(_("%i%%"), static_cast<int>((sliderValue - kGridRange.minimum) * 100 / span));
}

wxString WidthPrefix()
{
    // The trailing spaces pad the word so the percentage lines up with the height label's; the
    // labels made in CreateControls use the same spacing, so change both together.
    return _("Width   ");
}

wxString HeightPrefix()
{
    return _("Height ");
}

} // namespace

// The steps run in this order because PlaceBelowSplit reads m_split's final rectangle and
// BindChanges dereferences every control pointer, so both need all controls created first.
// m_tintTaken starts at the slider's start position, and the second column begins 8 pixels right
// of the first column's end and 8 pixels down.
SettingsPanel::SettingsPanel(wxWindow* parent, FormControls& names)
    : wxScrolledWindow(parent, FormControls::ID_PANEL1, wxPoint(466, 214), wxDefaultSize,
                       wxTAB_TRAVERSAL | wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE | wxVSCROLL, "ID_PANEL1"),
      m_tintTaken(kTintStartPosition), m_secondColumn(kFirstColumnWidth + 8, 8)
{
    // The frame reaches this panel through its Panel1 name.
    names.Panel1 = this;
    // Only the width has a minimum; a height of 0 lets the pane shrink, and the vertical scroll
    // bar covers the rest.
    SetMinSize(wxSize(230, 0));
    CreateControls(names);
    PlaceBelowSplit();
    BindChanges();
}

void SettingsPanel::PlaceInSecondColumn(wxWindow* group, int gapBelow)
{
    m_secondColumn.Place(group, gapBelow);
}

// Each control goes into its FormControls slot and, where this class uses it, into a member.
// Positions are absolute pixels in the panel, and the y values order the first column from the
// fill buttons down to the options. The panel is the parent of every control, so wx destroys them
// with it and nothing here is deleted.
void SettingsPanel::CreateControls(FormControls& names)
{
    using F = FormControls;
    names.Slider = m_tint = new wxSlider(this, F::ID_SLIDER, kTintStartPosition, kTintRange.minimum,
                                         kTintRange.maximum, wxPoint(8, 128), wxSize(176, 22), 0,
                                         wxDefaultValidator, "ID_SLIDER");
    EnsureDrawableHeight(m_tint);
    names.StaticTextReduce = new wxStaticText(this, F::ID_STATICTEXTREDUCE, _("Number of Krevos (Tint)"),
                                              wxPoint(8, 112), wxDefaultSize, 0, "ID_STATICTEXTREDUCE");
    SetLabelFont(names.StaticTextReduce, HeadingFont());
    // The same "%i" format is used by TakeTint and ApplyState, so the label reads the same before
    // and after the first change.
    names.StaticText = m_tintValue =
        new wxStaticText(this, F::ID_STATICTEXT, wxString::Format(_("%i"), kTintStartPosition), wxPoint(192, 128),
                         wxSize(40, 16), 0, "ID_STATICTEXT");
    names.StaticTextWH = new wxStaticText(this, F::ID_STATICTEXTWH, _("Set Width and Height"), wxPoint(8, 152),
                                          wxDefaultSize, 0, "ID_STATICTEXTWH");
    SetLabelFont(names.StaticTextWH, HeadingFont());
    names.StaticTextInfo = new wxStaticText(
        this, F::ID_STATICTEXTINFO,
        _("Use this option to limit the total number of lines or maximum number of root-characters for each "
          "line."),
        wxPoint(8, 168), wxSize(216, 72), 0, "ID_STATICTEXTINFO");
    names.SliderWidth = m_width = new wxSlider(this, F::ID_SLIDERWIDTH, kGridStart, kGridRange.minimum,
                                               kGridRange.maximum, wxPoint(96, 240), wxSize(128, 22), 0,
                                               wxDefaultValidator, "ID_SLIDERWIDTH");
    EnsureDrawableHeight(m_width);
    // This is fixed text, not computed from kGridStart; TakeSize rewrites it when a size slider is
    // taken or a state applied.
    names.StaticTextWidth = m_widthPercent = new wxStaticText(this, F::ID_STATICTEXTWIDTH, _("Width   100%"),
                                                              wxPoint(8, 240), wxDefaultSize, 0,
                                                              "ID_STATICTEXTWIDTH");
    names.StaticTextHeight = m_heightPercent = new wxStaticText(this, F::ID_STATICTEXTHEIGHT, _("Height 100%"),
                                                                wxPoint(8, 264), wxDefaultSize, 0,
                                                                "ID_STATICTEXTHEIGHT");
    names.SliderHeight = m_height = new wxSlider(this, F::ID_SLIDERHEIGHT, kGridStart, kGridRange.minimum,
                                                 kGridRange.maximum, wxPoint(96, 264), wxSize(128, 22), 0,
                                                 wxDefaultValidator, "ID_SLIDERHEIGHT");
    EnsureDrawableHeight(m_height);
    names.StaticTextMisc = new wxStaticText(this, F::ID_STATICTEXTMISC, _("Miscellaneous Options"),
                                            wxPoint(8, 352), wxDefaultSize, 0, "ID_STATICTEXTMISC");
    SetLabelFont(names.StaticTextMisc, HeadingFont());
    names.CheckBoxSpeed = m_speed =
        new wxCheckBox(this, F::ID_CHECKBOXSPEED, _("Improve speed (lower quality)"), wxPoint(8, 472),
                       wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOXSPEED");
    // The start values set here are what ReadState reports until the user or ApplyState changes
    // them: speed, border and Preserve Aspect on, the first fill selected, everything else off.
    m_speed->SetValue(true);
    names.CheckBoxCrop = m_blockMode = new wxCheckBox(this, F::ID_CHECKBOXCROP, _("Block Mode"), wxPoint(8, 88),
                                                      wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOXCROP");
    m_blockMode->SetValue(false);
    names.RadioButton1 = m_fills[0] =
        new wxRadioButton(this, F::ID_RADIOBUTTON1, _(kFillChoices[0].label), wxPoint(8, 24), wxDefaultSize, 0,
                          wxDefaultValidator, "ID_RADIOBUTTON1");
    // m_fills follows the order of kFillChoices, and ReadState relies on that order to turn the
    // selected button into the fill index.
    m_fills[0]->SetValue(true);
    names.RadioButton2 = m_fills[1] =
        new wxRadioButton(this, F::ID_RADIOBUTTON2, _(kFillChoices[1].label), wxPoint(8, 40), wxDefaultSize, 0,
                          wxDefaultValidator, "ID_RADIOBUTTON2");
    names.StaticTextFill = new wxStaticText(this, F::ID_STATICTEXTFILL, _("Fill empty space with"), wxPoint(8, 8),
                                            wxDefaultSize, 0, "ID_STATICTEXTFILL");
    SetLabelFont(names.StaticTextFill, HeadingFont());
    names.RadioButton3 = m_fills[2] =
        new wxRadioButton(this, F::ID_RADIOBUTTON3, _(kFillChoices[2].label), wxPoint(8, 56), wxDefaultSize, 0,
                          wxDefaultValidator, "ID_RADIOBUTTON3");
    names.RadioButton4 = m_fills[3] =
        new wxRadioButton(this, F::ID_RADIOBUTTON4, _(kFillChoices[3].label), wxPoint(8, 72), wxDefaultSize, 0,
                          wxDefaultValidator, "ID_RADIOBUTTON4");
    names.CheckBoxPre = m_preview = new wxCheckBox(this, F::ID_CHECKBOXPRE, _("Show preview (slow)"),
                                                   wxPoint(8, 496), wxDefaultSize, 0, wxDefaultValidator,
                                                   "ID_CHECKBOXPRE");
    m_preview->SetValue(false);
    // Stays empty until ShowEstimate gives it text.
    names.StaticTextLabel = m_estimate = new wxStaticText(this, F::ID_STATICTEXTLABEL, wxEmptyString,
                                                          wxPoint(8, 288), wxSize(216, 56), 0,
                                                          "ID_STATICTEXTLABEL");
    names.CheckBoxBorder = m_border =
        new wxCheckBox(this, F::ID_CHECKBOXBORDER, _("Add 10px white border to img"), wxPoint(8, 368),
                       wxSize(216, 24), 0, wxDefaultValidator, "ID_CHECKBOXBORDER");
    // No narrower than its text: GTK cannot draw a check box in less room.
    m_border->SetSize(wxSize(std::max(216, m_border->GetBestSize().x), 24));
    m_border->SetValue(true);
    names.CheckBoxBlur = m_blur = new wxCheckBox(this, F::ID_CHECKBOXBLUR, _("Blur image (for very thin lines)"),
                                                 wxPoint(8, 392), wxDefaultSize, 0, wxDefaultValidator,
                                                 "ID_CHECKBOXBLUR");
    m_blur->SetValue(false);
    names.CheckBoxSplit = m_split = new wxCheckBox(this, F::ID_CHECKBOXSPLIT, _("Split every x chars:"),
                                                   wxPoint(8, 416), wxDefaultSize, 0, wxDefaultValidator,
                                                   "ID_CHECKBOXSPLIT");
    m_split->SetValue(false);
    // The range and start come from the engine's split settings. The note is created at the same
    // spot, and PlaceBelowSplit later stacks both below the split check box.
    names.SpinCtrlSplit = m_splitMaximum =
        new wxSpinCtrl(this, F::ID_SPINCTRLSPLIT, SplitStartText(), wxPoint(32, 440), wxDefaultSize, 0,
                       kSplitRange.minimum, kSplitRange.maximum, kSplitStart, "ID_SPINCTRLSPLIT");
    m_splitMaximum->SetValue(SplitStartText());
    names.StaticTextSplit = m_splitNote =
        new wxStaticText(this, F::ID_STATICTEXTSPLIT, _("(use this for myspace.com\n or Instant Messaging)"),
                         wxPoint(32, 440), wxDefaultSize, 0, "ID_STATICTEXTSPLIT");
    // Its value decides in TakeSize whether moving one size slider also sets the other.
    names.CheckBoxAR = m_preserveAspect = new wxCheckBox(this, F::ID_CHECKBOXAR, _("Preserve Aspect"),
                                                         wxPoint(96, 216), wxDefaultSize, 0, wxDefaultValidator,
                                                         "ID_CHECKBOXAR");
    m_preserveAspect->SetValue(true);
}

// Greys the check box and the count only: the note stays enabled and the tick is kept, so
// ReadState still reports split as ticked while greyed.
void SettingsPanel::AllowSplit(bool allowed)
{
    m_split->Enable(allowed);
    m_splitMaximum->Enable(allowed);
}

void SettingsPanel::PlaceBelowSplit()
{
    // The split count stands below its check box, which keeps its whole label: GTK 3's spin
    // control with its two buttons is wider than the room beside the label. The hint and
    // the last two options follow below it.
    const struct {
        wxWindow* control;
        int left;
        int gapBelow;
    } below[] = {
        {m_splitMaximum, 32, 2},
        {m_splitNote, 32, 0},
        {m_speed, 8, 2},
        {m_preview, 8, 0},
    };
    // GetBottom is the last pixel inside the rectangle, hence + 1, and the + 2 is the gap. Each
    // control then moves down by its own height plus its gap; a 30-pixel spin control with gap 2
    // puts the note 32 pixels lower.
    int y = m_split->GetRect().GetBottom() + 1 + 2;
    for (const auto& place : below) {
        place.control->Move(place.left, y);
        y += place.control->GetSize().y + place.gapBelow;
    }
}

void SettingsPanel::BindChanges()
{
    // The sliders' own handlers (on the frame) run once a slider is let go; meanwhile the
    // art follows it once it rests. The fill buttons have their handler on the frame.
    for (wxCheckBox* box : {m_blockMode, m_preserveAspect, m_border, m_blur, m_split, m_speed, m_preview}) {
        // Skip lets the event go on to other handlers, such as the frame's. Check boxes report
        // Made, a finished change, while the sliders and the spin control report Moving.
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
            event.Skip();
            Report(SettingChange::Made);
        });
    }
    for (wxSlider* slider : {m_tint, m_width, m_height}) {
        slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) {
            event.Skip();
            Report(SettingChange::Moving);
        });
    }
    // Both the spin buttons and typing in the box report, so a typed count is reported on each
    // text change.
    m_splitMaximum->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& event) {
        event.Skip();
        Report(SettingChange::Moving);
    });
    m_splitMaximum->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        Report(SettingChange::Moving);
    });
}

// Does nothing while onChanged is unset, so events that arrive before the frame assigns it are
// dropped.
void SettingsPanel::Report(SettingChange change)
{
    if (onChanged)
        onChanged(change);
}

void SettingsPanel::ReadState(PanelState& state) const
{
    static_assert(std::size(decltype(m_fills){}) == std::size(kFillChoices), "one button per fill choice");
    // The buttons stand in the order of the fill choices; with none selected, the first.
    state.fill = 0;
    for (size_t i = 0; i < std::size(m_fills); ++i) {
        if (m_fills[i]->GetValue()) {
            state.fill = static_cast<int>(i);
            break;
        }
    }
    state.blockMode = m_blockMode->GetValue();
    // Reports the tint as last taken, not the slider's live position, so a slider still being
    // dragged does not count yet.
    state.tintPosition = m_tintTaken;
    state.tintMoved = m_tintMoved;
    state.widthSlider = m_width->GetValue();
    state.heightSlider = m_height->GetValue();
    state.preserveAspect = m_preserveAspect->GetValue();
    state.border = m_border->GetValue();
    state.blur = m_blur->GetValue();
    state.split = m_split->GetValue();
    state.splitMaximum = m_splitMaximum->GetValue();
    state.speedMode = m_speed->GetValue();
    state.showPreview = m_preview->GetValue();
}

void SettingsPanel::ApplyState(const PanelState& state)
{
    // An out-of-range stored fill index is clamped: -1 selects the first button, 7 the fourth.
    m_fills[static_cast<size_t>(std::clamp(state.fill, 0, static_cast<int>(std::size(m_fills)) - 1))]->SetValue(
        true);
    m_blockMode->SetValue(state.blockMode);
    m_tint->SetValue(state.tintPosition);
    // Read back from the slider rather than copied from state, so the label and ReadState show
    // what the slider actually holds.
    m_tintTaken = m_tint->GetValue();
    m_tintValue->SetLabel(wxString::Format(_("%i"), m_tintTaken));
    // Copied as stored, even though TakeTint has not run in this session.
    m_tintMoved = state.tintMoved;
    // Each slider with its own label: Preserve Aspect is set once both are.
    m_preserveAspect->SetValue(false);
    m_width->SetValue(state.widthSlider);
    // With Preserve Aspect off at this point, TakeSize rewrites only the moved slider's label, so
    // the stored height is not overwritten by the width.
    TakeSize(true);
    m_height->SetValue(state.heightSlider);
    TakeSize(false);
    m_preserveAspect->SetValue(state.preserveAspect);
    m_border->SetValue(state.border);
    m_blur->SetValue(state.blur);
    m_split->SetValue(state.split);
    m_splitMaximum->SetValue(static_cast<int>(state.splitMaximum));
    m_speed->SetValue(state.speedMode);
    m_preview->SetValue(state.showPreview);
}

// After this, ReadState reports this position with tintMoved true, until the next TakeTint or
// ApplyState.
void SettingsPanel::TakeTint()
{
    m_tintTaken = m_tint->GetValue();
    m_tintMoved = true;
    m_tintValue->SetLabel(wxString::Format(_("%i"), m_tintTaken));
}

// When the sliders are linked, both labels get the moved slider's percentage text, each with its
// own prefix.
void SettingsPanel::TakeSize(bool widthMoved)
{
    wxSlider* moved = widthMoved ? m_width : m_height;
    wxSlider* other = widthMoved ? m_height : m_width;
    wxStaticText* movedLabel = widthMoved ? m_widthPercent : m_heightPercent;
    wxStaticText* otherLabel = widthMoved ? m_heightPercent : m_widthPercent;
    const wxString percent = SizePercentText(moved->GetValue());
    movedLabel->SetLabel((widthMoved ? WidthPrefix() : HeightPrefix()) + percent);
    if (m_preserveAspect->GetValue()) {
        // Setting a slider from code raises no event, so the other slider's handler does
        // not run.
        other->SetValue(moved->GetValue());
        otherLabel->SetLabel((widthMoved ? HeightPrefix() : WidthPrefix()) + percent);
    }
}

void SettingsPanel::ShowEstimate(const wxString& text)
{
    m_estimate->SetLabel(text);
}

// Unions the rectangles of every child, the second-column groups included, so it gives the right
// size only after all placement is done. For example, controls ending at x 431 and y 519 give a
// virtual size of 440 by 528: the last pixel, plus 1, plus the margin.
int SettingsPanel::FitScrollArea()
{
    wxRect content;
    for (const wxWindow* control : GetChildren())
        content.Union(control->GetRect());
    const wxSize area(content.GetRight() + 1 + kPanelMargin, content.GetBottom() + 1 + kPanelMargin);
    SetVirtualSize(area);
    // Up and down only: the pane is as wide as the controls and the scroll bar together.
    SetScrollRate(0, kPanelScrollStep);
    // Adds the system's vertical scroll bar width, so the caller can size the pane to show the
    // whole content width beside the bar.
    return area.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}
