// The Picture group of the settings panel: how the picture's pixels are read (as drawn, as
// a photo, or split into black and white), its controls, their handlers, and the image
// pane, which shows the picture as the chosen reading sees it.
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "engine/reading_preview.h"
#include "engine/run_settings.h"
#include "ui/krevo_frame.h"
#include "ui/panel_controls.h"

const long KrevoImgFrame::ID_STATICTEXTPICTURE = wxNewId();
const long KrevoImgFrame::ID_RADIOASDRAWN = wxNewId();
const long KrevoImgFrame::ID_RADIOPHOTO = wxNewId();
const long KrevoImgFrame::ID_RADIOBLACKWHITE = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXINVERT = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTDETAIL = wxNewId();
const long KrevoImgFrame::ID_SLIDERDETAIL = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTFEWER = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTMORE = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTTHRESHOLD = wxNewId();
const long KrevoImgFrame::ID_SLIDERTHRESHOLD = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTTHRESHOLDVALUE = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXAUTOMATIC = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTREADINGHELP = wxNewId();

namespace {

// The group's width, as that of the first column's widest labels.
constexpr int kGroupWidth = 216;
// The threshold slider leaves room on its right for its value.
constexpr int kValueWidth = 40;

wxString PercentText(int percent)
{
    return wxString::Format(_("%i%%"), percent);
}

} // namespace

void KrevoImgFrame::CreatePictureGroup(ColumnPlacer& column)
{
    const wxPoint at = wxDefaultPosition;
    const wxSize size = wxDefaultSize;

    StaticTextPicture =
        new wxStaticText(Panel1, ID_STATICTEXTPICTURE, _("Picture"), at, size, 0, "ID_STATICTEXTPICTURE");
    SetLabelFont(StaticTextPicture, HeadingFont());
    column.Place(StaticTextPicture, 0);
    // A group of its own, apart from the fill characters.
    RadioAsDrawn = new wxRadioButton(Panel1, ID_RADIOASDRAWN, _("As drawn"), at, size, wxRB_GROUP,
                                     wxDefaultValidator, "ID_RADIOASDRAWN");
    RadioAsDrawn->SetValue(true);
    column.Place(RadioAsDrawn, 0);
    RadioPhoto = new wxRadioButton(Panel1, ID_RADIOPHOTO, _("Photo"), at, size, 0, wxDefaultValidator,
                                   "ID_RADIOPHOTO");
    column.Place(RadioPhoto, 0);
    RadioBlackWhite = new wxRadioButton(Panel1, ID_RADIOBLACKWHITE, _("Black and white"), at, size, 0,
                                        wxDefaultValidator, "ID_RADIOBLACKWHITE");
    column.Place(RadioBlackWhite, 4);
    CheckBoxInvert = new wxCheckBox(Panel1, ID_CHECKBOXINVERT, _("Invert (light drawing on dark)"), at, size, 0,
                                    wxDefaultValidator, "ID_CHECKBOXINVERT");
    column.Place(CheckBoxInvert, 8);

    StaticTextDetail =
        new wxStaticText(Panel1, ID_STATICTEXTDETAIL, _("Detail (Photo)"), at, size, 0, "ID_STATICTEXTDETAIL");
    column.Place(StaticTextDetail, 0);
    SliderDetail = new wxSlider(Panel1, ID_SLIDERDETAIL, kDetailStart, kDetailRange.minimum, kDetailRange.maximum,
                                at, wxSize(kGroupWidth, 22), 0, wxDefaultValidator, "ID_SLIDERDETAIL");
    EnsureDrawableHeight(SliderDetail);
    column.Place(SliderDetail, 0);
    StaticTextFewer =
        new wxStaticText(Panel1, ID_STATICTEXTFEWER, _("fewer characters"), at, size, 0, "ID_STATICTEXTFEWER");
    StaticTextMore = new wxStaticText(Panel1, ID_STATICTEXTMORE, _("more tone"), at, size, 0, "ID_STATICTEXTMORE");
    column.Place(StaticTextFewer, 8);
    column.PlaceBeside(StaticTextMore, StaticTextFewer, kGroupWidth - StaticTextMore->GetSize().x);

    StaticTextThreshold = new wxStaticText(Panel1, ID_STATICTEXTTHRESHOLD, _("Threshold (Black and white)"), at,
                                           size, 0, "ID_STATICTEXTTHRESHOLD");
    column.Place(StaticTextThreshold, 0);
    // The value is set from the picture once the group is complete.
    SliderThreshold =
        new wxSlider(Panel1, ID_SLIDERTHRESHOLD, kThresholdRange.minimum, kThresholdRange.minimum,
                     kThresholdRange.maximum, at, wxSize(kGroupWidth - kValueWidth, 22), 0, wxDefaultValidator,
                     "ID_SLIDERTHRESHOLD");
    EnsureDrawableHeight(SliderThreshold);
    column.Place(SliderThreshold, 0);
    // Made with its widest text; the value is shown once the group is complete.
    StaticTextThresholdValue = new wxStaticText(Panel1, ID_STATICTEXTTHRESHOLDVALUE,
                                                PercentText(kThresholdRange.maximum), at, size, 0,
                                                "ID_STATICTEXTTHRESHOLDVALUE");
    column.PlaceBeside(StaticTextThresholdValue, SliderThreshold, kGroupWidth - kValueWidth + 8);
    StaticTextThresholdValue->Move(StaticTextThresholdValue->GetPosition().x,
                                   SliderThreshold->GetRect().GetTop() +
                                       (SliderThreshold->GetSize().y - StaticTextThresholdValue->GetSize().y) / 2);
    CheckBoxAutomatic = new wxCheckBox(Panel1, ID_CHECKBOXAUTOMATIC, _("Automatic"), at, size, 0,
                                       wxDefaultValidator, "ID_CHECKBOXAUTOMATIC");
    CheckBoxAutomatic->SetValue(true);
    column.Place(CheckBoxAutomatic, 12);

    StaticTextReadingHelp = new wxStaticText(
        Panel1, ID_STATICTEXTREADINGHELP,
        _("As drawn: every pixel that is not white is ink; for line art and lettering.\n"
          "Photo: marks follow the greys of the picture.\n"
          "Black and white: pixels darker than the threshold are ink."),
        at, size, 0, "ID_STATICTEXTREADINGHELP");
    StaticTextReadingHelp->Wrap(kGroupWidth);
    column.Place(StaticTextReadingHelp, 12);
}

void KrevoImgFrame::OnPictureChoice(wxCommandEvent& event)
{
    (void)event;
    RefreshPictureGroup();
}

void KrevoImgFrame::OnPictureSliderScroll(wxScrollEvent& event)
{
    (void)event;
    RefreshPictureGroup();
}

void KrevoImgFrame::ReadPictureGroup(PictureSettings& settings) const
{
    settings.reading = RadioPhoto->GetValue()        ? PictureReading::Photo
                       : RadioBlackWhite->GetValue() ? PictureReading::BlackAndWhite
                                                     : PictureReading::AsDrawn;
    settings.invert = CheckBoxInvert->GetValue();
    settings.detail = SliderDetail->GetValue();
    settings.threshold = CheckBoxAutomatic->GetValue() ? kAutomaticThreshold : SliderThreshold->GetValue();
}

void KrevoImgFrame::EnablePictureGroup(bool enabled)
{
    PictureSettings settings;
    ReadPictureGroup(settings);
    const bool photo = enabled && settings.reading == PictureReading::Photo;
    const bool split = enabled && settings.reading == PictureReading::BlackAndWhite;
    for (wxWindow* radio : std::initializer_list<wxWindow*>{RadioAsDrawn, RadioPhoto, RadioBlackWhite})
        radio->Enable(enabled);
    CheckBoxInvert->Enable(photo || split);
    for (wxWindow* control : std::initializer_list<wxWindow*>{StaticTextDetail, SliderDetail, StaticTextFewer,
                                                              StaticTextMore})
        control->Enable(photo);
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{StaticTextThreshold, StaticTextThresholdValue, CheckBoxAutomatic})
        control->Enable(split);
    SliderThreshold->Enable(split && !CheckBoxAutomatic->GetValue());
}

void KrevoImgFrame::RefreshPictureGroup()
{
    EnablePictureGroup(true);
    if (CheckBoxAutomatic->GetValue())
        SliderThreshold->SetValue(m_automaticThreshold);
    StaticTextThresholdValue->SetLabel(PercentText(SliderThreshold->GetValue()));
    ShowReadingPreview();
    RefreshEstimateLabel();
}

void KrevoImgFrame::ShowReadingPreview()
{
    m_readingView = ReadingPreview(m_viewPicture, PanelSettings());
    ShowFittedView(true);
}
