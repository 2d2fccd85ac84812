// The settings panel's handlers: tint, width and height sliders, fill character, and the
// estimate of the output size; the panel read as one run's settings.
#include <iterator>

#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>

#include "engine/run_settings.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"
#include "ui/panel_model.h"
#include "ui/run_report.h"

namespace {
// The slider's share of its range, truncated: 0 at the coarsest grid, 100 at the finest.
wxString SizePercentText(int sliderValue)
{
    const long span = kGridRange.maximum - kGridRange.minimum;
    return wxString::Format(_("%i%%"), static_cast<int>((sliderValue - kGridRange.minimum) * 100 / span));
}
} // namespace

void KrevoImgFrame::OnSliderCmdScrollChanged(wxScrollEvent& event)
{
    (void)event;
    const int v = Slider->GetValue();
    conversionSettings.tintThreshold = TintThresholdForPosition(v);
    conversionSettings.solidCellCacheStale = true;
    StaticText->SetLabel(wxString::Format(_("%i"), v));
    RefreshEstimateLabel();
}

void KrevoImgFrame::SetSizeLabels(wxSlider* moved, wxSlider* other, bool widthMoved)
{
    const wxString percent = SizePercentText(moved->GetValue());
    wxStaticText* movedLabel = widthMoved ? StaticTextWidth : StaticTextHeight;
    wxStaticText* otherLabel = widthMoved ? StaticTextHeight : StaticTextWidth;
    const wxString movedPrefix = widthMoved ? _("Width   ") : _("Height ");
    const wxString otherPrefix = widthMoved ? _("Height ") : _("Width   ");
    movedLabel->SetLabel(movedPrefix + percent);
    if (CheckBoxAR->GetValue()) {
        // Setting a slider from code raises no event, so the other handler does not run.
        other->SetValue(moved->GetValue());
        otherLabel->SetLabel(otherPrefix + percent);
    }
    RefreshEstimateLabel();
}

void KrevoImgFrame::OnSliderWidthCmdScrollChanged(wxScrollEvent& event)
{
    (void)event;
    SetSizeLabels(SliderWidth, SliderHeight, true);
}

void KrevoImgFrame::OnSliderHeightCmdScrollChanged(wxScrollEvent& event)
{
    (void)event;
    SetSizeLabels(SliderHeight, SliderWidth, false);
}

void KrevoImgFrame::OnRadioButton1Select(wxCommandEvent& event)
{
    (void)event;
    // The buttons stand in the order of the fill choices; with none selected, the first.
    const wxRadioButton* const buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    static_assert(std::size(buttons) == std::size(kFillChoices), "one button per fill choice");
    wchar_t fill = kFillChoices[0].character;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        if (buttons[i]->GetValue()) {
            fill = kFillChoices[i].character;
            break;
        }
    }
    conversionSettings.fillChar = fill;
}

void KrevoImgFrame::RefreshEstimateLabel()
{
    // A run clears the label when it starts and fills it when it ends.
    if (IsConverting())
        return;
    const wxImage& picture = Picture();
    if (!picture.IsOk()) {
        StaticTextLabel->SetLabel(wxEmptyString);
        StaticTextCharacters->SetLabel(wxEmptyString);
        return;
    }
    const RunSettings settings = PanelSettings();
    StaticTextLabel->SetLabel(EstimateText(picture, settings));
    const bool sameArt = m_art.complete && MakeTheSameArt(m_art.settings, settings);
    StaticTextCharacters->SetLabel(sameArt ? CharactersWithMarksText(m_art.charCount) : wxString());
}

RunSettings KrevoImgFrame::PanelSettings() const
{
    return RunSettingsOf(CurrentPanelState());
}
