/*
 * Builds the Picture group's controls in one column and keeps them agreeing with the chosen
 * reading. Every user action and every public setter goes through Changed. Changed first runs
 * ShowReading, which enables the controls for the reading and pins the threshold slider to
 * m_automaticThreshold while Automatic is ticked, and then reports to onChanged. ReadState and
 * ApplyState move the controls to and from PanelState. ApplyState and SetAutomaticThreshold run
 * ShowReading without reporting a change.
 */
#include "ui/picture_group.h"

#include <initializer_list>

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "engine/reading_preview.h"
#include "ui/adjustment_controls.h"
#include "ui/panel_controls.h"

namespace {

// The group's width, as that of the first column's widest labels.
constexpr int kGroupWidth = 216;
// The threshold slider leaves room on its right for its value.
constexpr int kValueWidth = 40;

wxString PercentText(int percent)
{
    // "%%" is a literal percent sign, so 40 shows as "40%".
    return wxString::Format(_("%i%%"), percent);
}

} // namespace

// The automatic threshold starts at the value for an empty image, so the slider has a value before
// any picture arrives.
PictureGroup::PictureGroup(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "PictureGroup"),
      m_automaticThreshold(AutomaticThresholdPercent(wxImage()))
{
    CreateControls();
    FitToControls(this);
    BindChanges();
    // ShowReading runs last, once every control exists. With As drawn chosen and Automatic ticked,
    // it enables only what that reading uses and puts the slider at the automatic value.
    ShowReading();
}

void PictureGroup::CreateControls()
{
    const wxPoint at = wxDefaultPosition;
    const wxSize size = wxDefaultSize;
    ColumnPlacer column(0, 0);

    auto* heading = new wxStaticText(this, wxID_ANY, _("Picture"), at, size, 0, "ID_STATICTEXTPICTURE");
    SetLabelFont(heading, HeadingFont());
    column.Place(heading, 0);
    // A group of its own, apart from the fill characters.
    m_asDrawn = new wxRadioButton(this, wxID_ANY, _("As drawn"), at, size, wxRB_GROUP, wxDefaultValidator,
                                  "ID_RADIOASDRAWN");
    // As drawn starts chosen, as in a new PanelState.
    m_asDrawn->SetValue(true);
    column.Place(m_asDrawn, 0);
    m_photo = new wxRadioButton(this, wxID_ANY, _("Photo"), at, size, 0, wxDefaultValidator, "ID_RADIOPHOTO");
    column.Place(m_photo, 0);
    m_blackAndWhite = new wxRadioButton(this, wxID_ANY, _("Black and white"), at, size, 0, wxDefaultValidator,
                                        "ID_RADIOBLACKWHITE");
    column.Place(m_blackAndWhite, 4);
    m_invert = new wxCheckBox(this, wxID_ANY, _("Invert (light drawing on dark)"), at, size, 0,
                              wxDefaultValidator, "ID_CHECKBOXINVERT");
    column.Place(m_invert, 6);
    // In TransparentGround order.
    m_groundLabel = new wxStaticText(this, wxID_ANY, _("Transparent parts:"), at, size, 0, "ID_STATICTEXTGROUND");
    const wxString grounds[] = {_("white"), _("black"), _("auto")};
    // The count 3 must match `grounds`; ReadState clamps the selection to 0..2.
    m_ground = new wxChoice(this, wxID_ANY, at, size, 3, grounds, 0, wxDefaultValidator, "ID_CHOICEGROUND");
    m_ground->SetSelection(0);
    m_ground->SetToolTip(_("What the picture's transparent parts become before it is read; auto: black behind "
                           "light ink, white behind dark ink"));
    // The choice on the column's next line, right of its label, which is centred beside it.
    column.Place(m_ground, 8);
    // The label's width plus an 8-pixel gap; for example, an 80-pixel label shifts the choice 88
    // pixels right.
    const int labelRoom = m_groundLabel->GetSize().x + 8;
    m_ground->Move(m_ground->GetPosition().x + labelRoom, m_ground->GetPosition().y);
    column.CentreBeside(m_groundLabel, m_ground, 0);
    m_adjustments = new AdjustmentControls(this, kGroupWidth);
    column.Place(m_adjustments, 8);

    m_detailLabel = new wxStaticText(this, wxID_ANY, _("Detail (Photo)"), at, size, 0, "ID_STATICTEXTDETAIL");
    column.Place(m_detailLabel, 0);
    m_detail = new wxSlider(this, wxID_ANY, kDetailStart, kDetailRange.minimum, kDetailRange.maximum, at,
                            wxSize(kGroupWidth, 22), 0, wxDefaultValidator, "ID_SLIDERDETAIL");
    EnsureDrawableHeight(m_detail);
    column.Place(m_detail, 0);
    m_fewer = new wxStaticText(this, wxID_ANY, _("fewer characters"), at, size, 0, "ID_STATICTEXTFEWER");
    m_more = new wxStaticText(this, wxID_ANY, _("more tone"), at, size, 0, "ID_STATICTEXTMORE");
    column.Place(m_fewer, 8);
    // The offset, kGroupWidth less m_more's own width, ends m_more at the group's width, opposite
    // m_fewer.
    column.PlaceBeside(m_more, m_fewer, kGroupWidth - m_more->GetSize().x);

    m_thresholdLabel = new wxStaticText(this, wxID_ANY, _("Threshold (Black and white)"), at, size, 0,
                                        "ID_STATICTEXTTHRESHOLD");
    column.Place(m_thresholdLabel, 0);
    // The value is set from the picture once the group is complete.
    m_threshold = new wxSlider(this, wxID_ANY, kThresholdRange.minimum, kThresholdRange.minimum,
                               kThresholdRange.maximum, at, wxSize(kGroupWidth - kValueWidth, 22), 0,
                               wxDefaultValidator, "ID_SLIDERTHRESHOLD");
    EnsureDrawableHeight(m_threshold);
    column.Place(m_threshold, 0);
    // Made with its widest text; the value is shown once the group is complete.
    m_thresholdValue = new wxStaticText(this, wxID_ANY, PercentText(kThresholdRange.maximum), at, size, 0,
                                        "ID_STATICTEXTTHRESHOLDVALUE");
    // The offset is 216 - 40 + 8 = 184: 8 pixels past the slider's 176-pixel width, inside the 40
    // left for the value.
    column.CentreBeside(m_thresholdValue, m_threshold, kGroupWidth - kValueWidth + 8);
    m_automatic = new wxCheckBox(this, wxID_ANY, _("Automatic"), at, size, 0, wxDefaultValidator,
                                 "ID_CHECKBOXAUTOMATIC");
    // Automatic starts ticked, as in a new PanelState.
    m_automatic->SetValue(true);
    column.Place(m_automatic, 12);

    auto* help = new wxStaticText(this, wxID_ANY,
                                  _("As drawn: every pixel that is not white is ink; for line art and lettering.\n"
                                    "Photo: marks follow the greys of the picture.\n"
                                    "Black and white: pixels darker than the threshold are ink."),
                                  at, size, 0, "ID_STATICTEXTREADINGHELP");
    // Wrapped so that the help text does not widen the column past the group.
    help->Wrap(kGroupWidth);
    column.Place(help, 0);
}

void PictureGroup::BindChanges()
{
    for (wxRadioButton* radio : {m_asDrawn, m_photo, m_blackAndWhite})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Changed(SettingChange::Made); });
    for (wxCheckBox* box : {m_invert, m_automatic})
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Changed(SettingChange::Made); });
    m_ground->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Changed(SettingChange::Made); });
    // Adjustments pass their own kind of change on, so a dragged adjustment stays Moving.
    m_adjustments->onChanged = [this](SettingChange change) { Changed(change); };
    // The picture is read again while a slider is dragged, not only where it is let go.
    for (wxSlider* slider : {m_detail, m_threshold}) {
        const auto moved = [this](wxCommandEvent&) { Changed(SettingChange::Moving); };
        slider->Bind(wxEVT_SCROLL_THUMBTRACK, moved);
        slider->Bind(wxEVT_SCROLL_CHANGED, moved);
        // wxEVT_SLIDER also covers changes that are not drags. One move may arrive as more than
        // one of these events, and each is reported.
        slider->Bind(wxEVT_SLIDER, moved);
    }
}

void PictureGroup::Changed(SettingChange change)
{
    // ShowReading runs before the report, so a listener that reads the controls finds the enabled
    // states current and the slider already at the automatic value.
    ShowReading();
    if (onChanged)
        onChanged(change);
}

PictureReading PictureGroup::ChosenReading() const
{
    // As drawn is the answer when neither of the other two radios is set.
    return m_photo->GetValue()           ? PictureReading::Photo
           : m_blackAndWhite->GetValue() ? PictureReading::BlackAndWhite
                                         : PictureReading::AsDrawn;
}

void PictureGroup::ShowReading()
{
    const PictureReading reading = ChosenReading();
    const bool photo = reading == PictureReading::Photo;
    // `split` stands for the Black and white reading.
    const bool split = reading == PictureReading::BlackAndWhite;
    // Invert is on only for Photo and Black and white; As drawn leaves it off.
    m_invert->Enable(photo || split);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_detailLabel, m_detail, m_fewer, m_more})
        control->Enable(photo);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_thresholdLabel, m_thresholdValue, m_automatic})
        control->Enable(split);
    // The slider moves by hand only with Black and white and Automatic unticked. Its label, value
    // and Automatic box stay on for Black and white.
    m_threshold->Enable(split && !m_automatic->GetValue());
    if (m_automatic->GetValue())
        m_threshold->SetValue(m_automaticThreshold);
    // For example, a slider at 42 shows "42%".
    m_thresholdValue->SetLabel(PercentText(m_threshold->GetValue()));
}

void PictureGroup::ReadState(PanelState& state) const
{
    state.reading = ChosenReading();
    state.invert = m_invert->GetValue();
    // The clamp turns wxNOT_FOUND (-1) into 0, the first ground, white.
    state.ground = static_cast<TransparentGround>(std::clamp(m_ground->GetSelection(), 0, 2));
    state.detail = m_detail->GetValue();
    // With Automatic ticked, this is the automatic value that ShowReading set.
    state.threshold = m_threshold->GetValue();
    state.automaticThreshold = m_automatic->GetValue();
    state.adjustments = m_adjustments->Adjustments();
}

void PictureGroup::ApplyState(const PanelState& state)
{
    wxRadioButton* const readings[] = {m_asDrawn, m_photo, m_blackAndWhite};
    // The enum's value indexes the array, which is in the order AsDrawn, Photo, BlackAndWhite.
    readings[static_cast<size_t>(state.reading)]->SetValue(true);
    m_invert->SetValue(state.invert);
    m_ground->SetSelection(static_cast<int>(state.ground));
    m_detail->SetValue(state.detail);
    m_threshold->SetValue(state.threshold);
    m_automatic->SetValue(state.automaticThreshold);
    m_adjustments->ShowAdjustments(state.adjustments);
    // ShowReading without Changed: the state is shown, but onChanged is not called.
    ShowReading();
}

void PictureGroup::SetAutomaticThreshold(int percent)
{
    // Stored, then ShowReading moves the slider only if Automatic is ticked; no change is
    // reported.
    m_automaticThreshold = percent;
    ShowReading();
}

void PictureGroup::ChooseReading(PictureReading reading)
{
    wxRadioButton* const readings[] = {m_asDrawn, m_photo, m_blackAndWhite};
    // Reported below as Made, the same as a click on the radio.
    readings[static_cast<size_t>(reading)]->SetValue(true);
    Changed(SettingChange::Made);
}

void PictureGroup::TickInvert(bool ticked)
{
    m_invert->SetValue(ticked);
    Changed(SettingChange::Made);
}

void PictureGroup::ChooseGround(TransparentGround ground)
{
    m_ground->SetSelection(static_cast<int>(ground));
    Changed(SettingChange::Made);
}

void PictureGroup::TickAutomatic(bool ticked)
{
    m_automatic->SetValue(ticked);
    Changed(SettingChange::Made);
}

void PictureGroup::MoveDetail(int detail)
{
    // Reported as Moving, the same as a drag of the slider.
    m_detail->SetValue(detail);
    Changed(SettingChange::Moving);
}

void PictureGroup::MoveThreshold(int percent)
{
    // With Automatic ticked, Changed runs ShowReading, which puts the slider back at the automatic
    // value.
    m_threshold->SetValue(percent);
    Changed(SettingChange::Moving);
}
