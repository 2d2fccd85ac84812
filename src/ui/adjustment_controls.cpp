/*
 * Builds the tone-adjustment panel from the top down, with one label–slider–value line for each
 * setting and m_nextTop carrying the next free y. Below them comes a line with the Auto levels box
 * at the left and Reset at the right. Every reported change, whether from a user's event or from
 * the Move, Tick and Reset methods, goes through Changed, which refreshes the value texts and
 * Reset's enabled state before calling onChanged. ShowAdjustments refreshes the texts without
 * reporting. Adjustments reads the controls directly, turning the gamma slider's step into a gamma
 * with GammaForStep.
 */
#include "ui/adjustment_controls.h"

#include <algorithm>
#include <initializer_list>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "engine/picture_adjustments.h"
#include "ui/panel_controls.h"

namespace {

// The labels' column and the values' column beside the sliders.
constexpr int kLabelWidth = 72;
// The slider is given the panel width less both columns, so label, slider and value share the
// panel's width.
constexpr int kValueWidth = 40;

wxString SignedText(int value)
{
    // Only positive values get a sign: 5 shows "+5", -5 shows "-5", and 0 shows "0".
    return value > 0 ? wxString::Format("+%d", value) : wxString::Format("%d", value);
}

wxString GammaText(double gamma)
{
    // Two decimals, so a gamma of 1.5 shows "1.50".
    return wxString::Format("%.2f", gamma);
}

} // namespace

AdjustmentControls::AdjustmentControls(wxWindow* parent, int width)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "AdjustmentControls")
{
    // Each AddSlider places its line below the previous one, so the order of these calls is the
    // top-to-bottom order.
    m_brightness = AddSlider(_("Brightness"), "BRIGHTNESS", kBrightnessRange, width, m_brightnessValue);
    m_contrast = AddSlider(_("Contrast"), "CONTRAST", kContrastRange, width, m_contrastValue);
    m_gamma = AddSlider(_("Gamma"), "GAMMA", kGammaStepRange, width, m_gammaValue);
    m_gamma->SetToolTip(_("Above 1.00 lifts the shadows and mid-tones; below, deepens them"));

    m_autoLevels = new wxCheckBox(this, wxID_ANY, _("Auto levels"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "ID_CHECKBOXAUTOLEVELS");
    m_autoLevels->SetToolTip(_("Stretch the picture's darkest and lightest 1 % to black and white"));
    m_reset = new wxButton(this, wxID_ANY, _("Reset"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                           wxDefaultValidator, "ID_BUTTONRESETADJUSTMENTS");
    m_reset->SetToolTip(_("No adjustment: the picture as it is"));
    // The box and the button on one line, the button at the right end, their middles level.
    const int line = std::max(m_autoLevels->GetSize().y, m_reset->GetSize().y);
    m_autoLevels->Move(0, m_nextTop + (line - m_autoLevels->GetSize().y) / 2);
    m_reset->Move(width - m_reset->GetSize().x, m_nextTop + (line - m_reset->GetSize().y) / 2);

    // Sized once every control is placed; only then are events bound and values shown, so
    // ShowValues finds every value text made.
    FitToControls(this);
    BindChanges();
    ShowValues();
}

wxSlider* AdjustmentControls::AddSlider(const wxString& label, const char* name, SettingRange range, int width,
                                        wxStaticText*& value)
{
    const wxString id(name);
    auto* text = new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                  "ID_STATICTEXT" + id);
    auto* slider = new wxSlider(this, wxID_ANY, 0, range.minimum, range.maximum, wxDefaultPosition,
                                wxSize(width - kLabelWidth - kValueWidth, 22), 0, wxDefaultValidator,
                                "ID_SLIDER" + id);
    EnsureDrawableHeight(slider);
    // Made with its widest text.
    value = new wxStaticText(this, wxID_ANY, "-100", wxDefaultPosition, wxDefaultSize, 0,
                                   "ID_STATICTEXT" + id + "VALUE");
    // One line: the label, the slider, the value; their middles level.
    ColumnPlacer column(0, m_nextTop);
    // The slider is placed first, so that the label and the value can be centred on its height.
    slider->Move(kLabelWidth, m_nextTop);
    column.CentreBeside(text, slider, 0);
    column.CentreBeside(value, slider, width - kValueWidth + 6);
    // Each next line starts two pixels below this slider.
    m_nextTop += slider->GetSize().y + 2;
    return slider;
}

void AdjustmentControls::BindChanges()
{
    // All three slider events report Moving, so a drag reports each step and not just its end.
    for (wxSlider* slider : {m_brightness, m_contrast, m_gamma}) {
        const auto moved = [this](wxCommandEvent&) { Changed(SettingChange::Moving); };
        slider->Bind(wxEVT_SCROLL_THUMBTRACK, moved);
        slider->Bind(wxEVT_SCROLL_CHANGED, moved);
        slider->Bind(wxEVT_SLIDER, moved);
    }
    m_autoLevels->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Changed(SettingChange::Made); });
    m_reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reset(); });
}

void AdjustmentControls::ShowValues()
{
    const PictureAdjustments adjustments = Adjustments();
    m_brightnessValue->SetLabel(SignedText(adjustments.brightness));
    m_contrastValue->SetLabel(SignedText(adjustments.contrast));
    m_gammaValue->SetLabel(GammaText(adjustments.gamma));
    // Reset stays enabled only while IsSet holds, that is, while some adjustment is set.
    m_reset->Enable(adjustments.IsSet());
}

void AdjustmentControls::Changed(SettingChange change)
{
    ShowValues();
    if (onChanged)
        onChanged(change);
}

PictureAdjustments AdjustmentControls::Adjustments() const
{
    PictureAdjustments adjustments;
    adjustments.brightness = m_brightness->GetValue();
    adjustments.contrast = m_contrast->GetValue();
    // The gamma slider holds a step, not a gamma.
    adjustments.gamma = GammaForStep(m_gamma->GetValue());
    adjustments.autoLevels = m_autoLevels->GetValue();
    return adjustments;
}

void AdjustmentControls::ShowAdjustments(const PictureAdjustments& adjustments)
{
    // ShowValues follows, but Changed does not, so onChanged is not called from here.
    m_brightness->SetValue(adjustments.brightness);
    m_contrast->SetValue(adjustments.contrast);
    m_gamma->SetValue(StepForGamma(adjustments.gamma));
    m_autoLevels->SetValue(adjustments.autoLevels);
    ShowValues();
}

void AdjustmentControls::MoveBrightness(int brightness)
{
    // Changed is called here explicitly, so the move is reported like a user's.
    m_brightness->SetValue(brightness);
    Changed(SettingChange::Moving);
}

void AdjustmentControls::MoveContrast(int contrast)
{
    m_contrast->SetValue(contrast);
    Changed(SettingChange::Moving);
}

void AdjustmentControls::MoveGamma(int step)
{
    m_gamma->SetValue(step);
    Changed(SettingChange::Moving);
}

void AdjustmentControls::TickAutoLevels(bool ticked)
{
    m_autoLevels->SetValue(ticked);
    Changed(SettingChange::Made);
}

void AdjustmentControls::Reset()
{
    // Puts a default-made PictureAdjustments on the controls, then reports a single Made change.
    ShowAdjustments(PictureAdjustments());
    Changed(SettingChange::Made);
}
