// The Calculate button: starts a conversion of the picture kept, or asks a running one
// to stop. The conversion itself is the engine's loop; this side feeds it the window's
// live settings and shows its progress.
#include <algorithm>
#include <climits>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "engine/cell_tally.h"
#include "engine/conversion_run.h"
#include "engine/conversion_settings.h"
#include "engine/convert_picture.h"
#include "output/show_html_document.h"
#include "ui/krevo_frame.h"

namespace {

const wxString IdleLabel()
{
    return _("Calculate Krevo-Image");
}

// Answers the loop from the window's controls at the moment it asks, so a change made
// while the conversion runs takes effect at the next read.
class WindowConversionHost : public ConversionHost {
public:
    explicit WindowConversionHost(KrevoImgFrame& frame) : m_frame(frame) {}

    bool SpeedMode() const override { return m_frame.CheckBoxSpeed->GetValue(); }
    bool ShowPreview() const override { return m_frame.CheckBoxPre->GetValue(); }
    bool BlockMode() const override { return m_frame.CheckBoxCrop->GetValue(); }
    bool SplitLines() const override { return m_frame.CheckBoxSplit->GetValue(); }
    long SplitMaximum() const override { return m_frame.SpinCtrlSplit->GetValue(); }

    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        m_frame.ShowErrorMessage(message, caption);
    }

    void OnRunStarted(int64_t total) override
    {
        // The gauge counts in int: large pictures are counted in coarser units.
        m_unit = std::max<int64_t>(1, total / INT_MAX + 1);
        m_frame.Gauge1->SetRange(static_cast<int>(std::max<int64_t>(1, total / m_unit)));
    }

    void OnTick(const ConversionProgress& progress) override
    {
        const int64_t value = std::min<int64_t>(progress.progress / m_unit, m_frame.Gauge1->GetRange());
        m_frame.Gauge1->SetValue(static_cast<int>(value));
        m_frame.StatusBar1->SetStatusText(
            FormatWorkingStatus(progress.percent, progress.markCount, progress.charCount), 0);
        wxYieldIfNeeded();
    }

    void ShowDocument(const wxString& body) override
    {
        ShowHtmlDocument(body, conversionSettings.previewFontSize, m_frame.Browser);
    }

private:
    KrevoImgFrame& m_frame;
    int64_t m_unit = 1;
};

// The finished status; a complete run as drawn that came out mostly solid suggests Photo.
wxString FinishedStatus(PictureReading reading, const RunState& state)
{
    wxString status = FormatFinishedStatus(state.markCount, state.charCount);
    if (reading == PictureReading::AsDrawn && !state.cancelRequested && IsMostlySolid(state.cellTally))
        status += _(" Mostly solid: try Photo under Picture.");
    return status;
}

} // namespace

void KrevoImgFrame::OnButtonClick(wxCommandEvent& event)
{
    (void)event;
    if (Button->GetLabel() != IdleLabel()) {
        RequestStop();
        return;
    }
    // A start while an earlier run is still winding down is refused.
    if (m_converting)
        return;
    StartConversion();
}

void KrevoImgFrame::SetRunControlsEnabled(bool enabled)
{
    for (wxWindow* control : std::initializer_list<wxWindow*>{Slider, SliderWidth, SliderHeight, ButtonNew,
                                                              SpinCtrlSplit, CheckBoxSplit})
        control->Enable(enabled);
}

void KrevoImgFrame::RequestStop()
{
    conversionSettings.cancelRequested = true;
    Button->SetLabel(IdleLabel());
    for (wxWindow* control : std::initializer_list<wxWindow*>{Slider, SliderWidth, SliderHeight, SpinCtrlSplit,
                                                              CheckBoxSplit, ButtonNew})
        control->Enable(true);
}

void KrevoImgFrame::StartConversion()
{
    if (!EnsureSourcePicture())
        return;
    StaticTextLabel->SetLabel(wxEmptyString);
    SetRunControlsEnabled(false);
    EnablePictureGroup(false);
    Button->SetLabel(_("Cancel"));
    conversionSettings.cancelRequested = false;
    m_converting = true;

    // Border, blur and grid are read once; the host answers the rest as the run asks.
    const ConversionOptions options = OptionsFor(PanelSettings());
    WindowConversionHost host(*this);
    // Closing the window while the run lets events run would destroy the controls that
    // the run still uses: the close stops the run and takes effect once it has wound down.
    bool closeRequested = false;
    const auto onClose = [&closeRequested](wxCloseEvent&) {
        closeRequested = true;
        conversionSettings.cancelRequested = true;
    };
    Bind(wxEVT_CLOSE_WINDOW, onClose);
    RunConversion(m_picture, options, host, conversionSettings);
    Unbind(wxEVT_CLOSE_WINDOW, onClose);
    FinishConversion(options);
    if (closeRequested)
        Close(true);
}

void KrevoImgFrame::FinishConversion(const ConversionOptions& options)
{
    RefreshEstimateLabel();
    Button->SetLabel(IdleLabel());
    Slider->Enable(true);
    SliderWidth->Enable(true);
    SliderHeight->Enable(true);
    StatusBar1->SetStatusText(FinishedStatus(options.reading, conversionSettings), 0);
    Gauge1->SetValue(Gauge1->GetRange());
    ButtonNew->Enable(true);
    SpinCtrlSplit->Enable(true);
    CheckBoxSplit->Enable(true);
    m_converting = false;
    EnablePictureGroup(true);
}
