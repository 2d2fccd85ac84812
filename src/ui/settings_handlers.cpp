// The settings panel's handlers: tint, width and height sliders, fill character, and the
// estimate of the output size.
#include <cstdlib>

#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/checkbox.h>

#include "engine/conversion_settings.h"
#include "engine/image_preparation.h"
#include "ui/krevo_frame.h"

namespace {
// (value - 90) * 100 / 90, truncated: 0 at 90, 100 at 180.
wxString SizePercentText(int sliderValue)
{
    return wxString::Format(_("%i%%"), (sliderValue - 90) * 100 / 90);
}
} // namespace

void KrevoImgFrame::OnSliderCmdScrollChanged(wxScrollEvent& event)
{
    (void)event;
    const int v = Slider->GetValue();
    conversionSettings.tintThreshold = std::abs(v - 55);
    conversionSettings.solidCellCacheStale = true;
    StaticText->SetLabel(wxString::Format(_("%i"), v));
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
    wchar_t fill = L'.';
    if (RadioButton1->GetValue())
        fill = L'.';
    else if (RadioButton2->GetValue())
        fill = L'\u00A0';
    else if (RadioButton3->GetValue())
        fill = L'-';
    else if (RadioButton4->GetValue())
        fill = L',';
    conversionSettings.fillChar = fill;
}

void KrevoImgFrame::RefreshEstimateLabel()
{
    const wxBitmap picture = StaticBitmapView->GetBitmap();
    if (!picture.IsOk()) {
        StaticTextLabel->SetLabel(wxEmptyString);
        return;
    }
    const CellSteps steps = ComputeCellSteps(SliderWidth->GetValue(), SliderHeight->GetValue());
    StaticTextLabel->SetLabel(
        wxString::Format(_("Resulting number of chars/lines:\nWidth: %i root-chars/line\nHeight: %i lines"),
                         picture.GetWidth() / steps.horizontal, picture.GetHeight() / steps.vertical));
}
