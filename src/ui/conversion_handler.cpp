// The Calculate button: starts a conversion of the picture kept, or asks a running one
// to stop. The conversion itself is the engine's loop; this side feeds it the window's
// live settings and shows its progress, then keeps the art arranged for its paste target.
#include <algorithm>
#include <climits>
#include <functional>
#include <thread>
#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/utils.h>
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
#include "engine/fitting_columns.h"
#include "engine/grid_size.h"
#include "engine/paste_target.h"
#include "ui/krevo_frame.h"
#include "ui/run_report.h"

namespace {

const wxString IdleLabel()
{
    return _("Calculate Krevo-Image");
}

// Answers the loop from the window's controls at the moment it asks, so a change made
// while the conversion runs takes effect at the next read. The documents shown are
// arranged for the run's paste target, as the text is at the end.
class WindowConversionHost : public ConversionHost {
public:
    using Show = std::function<void(const wxString& body)>;
    WindowConversionHost(KrevoImgFrame& frame, const PasteTarget& target, Show show)
        : m_frame(frame), m_target(target), m_show(std::move(show))
    {
    }

    // A line was longer than "Split every x chars" allows: the run stopped.
    bool LineTooLong() const { return m_lineTooLong; }

    bool SpeedMode() const override { return m_frame.CheckBoxSpeed->GetValue(); }
    bool ShowPreview() const override { return m_frame.CheckBoxPre->GetValue(); }
    bool BlockMode() const override { return m_frame.CheckBoxCrop->GetValue(); }
    bool SplitLines() const override { return m_frame.CheckBoxSplit->GetValue(); }
    long SplitMaximum() const override { return m_frame.SpinCtrlSplit->GetValue(); }

    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        m_lineTooLong = true;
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
        if (m_target.limitCount == 0) {
            m_show(body);
            return;
        }
        wxString arranged = body;
        ArrangeForTarget(arranged, m_target);
        m_show(arranged);
    }

private:
    KrevoImgFrame& m_frame;
    const PasteTarget m_target;
    const Show m_show;
    int64_t m_unit = 1;
    bool m_lineTooLong = false;
};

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
    // Border, blur, grid, size and target are read once; the host answers the rest as the
    // run asks.
    const RunSettings settings = PanelSettings();
    const wxString sizeProblem = ScaledSizeProblem(m_picture.GetWidth(), m_picture.GetHeight(), settings);
    if (!sizeProblem.empty()) {
        ShowErrorMessage(sizeProblem, _("Size in characters"));
        return;
    }
    StaticTextLabel->SetLabel(wxEmptyString);
    StaticTextCharacters->SetLabel(wxEmptyString);
    SetRunControlsEnabled(false);
    EnablePictureGroup(false);
    EnableSizeAndPasteGroups(false);
    Button->SetLabel(_("Cancel"));
    conversionSettings.cancelRequested = false;
    m_converting = true;
    m_art = Art();
    RefreshArtBar();

    ConversionOptions options = OptionsFor(settings);
    options.countSolidCells = true; // for the hint after a mostly solid run
    WindowConversionHost host(*this, settings.target, [this](const wxString& body) { ShowArtDocument(body); });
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
    FinishConversion(settings, host.LineTooLong());
    if (closeRequested)
        Close(true);
}

void KrevoImgFrame::FinishConversion(const RunSettings& settings, bool lineTooLong)
{
    const bool stopped = conversionSettings.cancelRequested;
    Button->SetLabel(IdleLabel());
    Slider->Enable(true);
    SliderWidth->Enable(true);
    SliderHeight->Enable(true);
    Gauge1->SetValue(Gauge1->GetRange());
    ButtonNew->Enable(true);
    SpinCtrlSplit->Enable(true);
    CheckBoxSplit->Enable(true);
    m_converting = false;
    EnablePictureGroup(true);
    EnableSizeAndPasteGroups(true);

    KeepArt(settings, !stopped);
    RefreshEstimateLabel();
    RunOutcome outcome;
    outcome.reading = settings.reading;
    outcome.markCount = m_art.markCount;
    outcome.charCount = m_art.charCount;
    outcome.cellTally = conversionSettings.cellTally;
    outcome.stopped = stopped;
    outcome.lineTooLong = lineTooLong;
    outcome.target = settings.target;
    outcome.boxes = m_art.boxes;
    outcome.fittingColumns = m_art.fittingColumns;
    outcome.pictureWarning = m_pictureWarning;
    StatusBar1->SetStatusText(RunStatus(outcome), 0);
}

void KrevoImgFrame::KeepArt(const RunSettings& settings, bool complete)
{
    m_art.made = true;
    m_art.complete = complete;
    m_art.settings = settings;
    m_art.markCount = conversionSettings.markCount;
    m_art.charCount = conversionSettings.charCount;
    // The preview was shown this text already, arranged by the host.
    m_art.boxes = ArrangeForTarget(conversionSettings.outputText, settings.target);
    m_art.fittingColumns = -1;
    if (complete && settings.target.limitCount > 0 && m_art.boxes.overLongLine >= 0) {
        StatusBar1->SetStatusText(wxString::Format(_("Looking for the widest art that fits %s..."),
                                                   wxGetTranslation(settings.target.label)),
                                  0);
        StatusBar1->Update();
        wxBusyCursor busy;
        const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        m_art.fittingColumns = LargestFittingColumns(m_picture, settings, threads);
    }
    RefreshArtBar();
}
