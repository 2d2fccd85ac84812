// The Calculate button and the window's runs. A run takes the panel's settings once and
// converts on a thread of its own (RunWorker), which reports back to the handlers here on
// the GUI thread: the gauge and the status bar show the progress, and the end keeps the
// art arranged for its paste target and shows it. While a run goes on Calculate is
// Cancel. Once a picture is loaded, a change of a setting that changes the art starts a
// new run in place of the one going on; sliders and spin controls first settle.
#include <algorithm>
#include <climits>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/window.h>

#include "engine/grid_size.h"
#include "engine/status_text.h"
#include "output/show_html_document.h"
#include "output/web_control.h"
#include "ui/conversion_settings.h"
#include "ui/ending_jobs.h"
#include "ui/krevo_frame.h"
#include "ui/picture_reader.h"
#include "ui/run_report.h"
#include "ui/run_worker.h"

namespace {

const wxString IdleLabel()
{
    return _("Calculate Krevo-Image");
}

// The look the Dark background toggle asks for.
DocumentLook LookOf(const wxCheckBox* dark)
{
    return dark->GetValue() ? DocumentLook::Dark : DocumentLook::Light;
}

// The preview shows `document`, whose file it takes (or removes).
void ShowDocumentFile(KrevoWebControl* preview, DocumentFile& document)
{
    if (preview && document.Exists())
        preview->TakeDocument(document.Path());
    document.Release();
}

} // namespace

void KrevoImgFrame::EndRun::operator()(RunWorker* run) const
{
    delete run;
}

void KrevoImgFrame::OnButtonClick(wxCommandEvent& event)
{
    (void)event;
    if (m_reading || (m_run && !m_run->StopAsked())) {
        RequestStop();
        return;
    }
    StartConversion();
}

void KrevoImgFrame::RequestStop()
{
    m_settleTimer.Stop();
    if (m_reading) {
        RetireReading();
        Gauge1->SetValue(0);
        StatusBar1->SetStatusText(_("Opening stopped."), 0);
    }
    if (m_run)
        m_run->Stop();
    ShowButtonState();
}

void KrevoImgFrame::ShowButtonState()
{
    const bool busy = m_reading || (m_run && !m_run->StopAsked());
    Button->SetLabel(busy ? _("Cancel") : IdleLabel());
}

void KrevoImgFrame::StartConversion()
{
    if (!EnsureSourcePicture())
        return;
    const wxString sizeProblem = SizeProblem();
    if (!sizeProblem.empty()) {
        ShowErrorMessage(sizeProblem, _("Size in characters"));
        return;
    }
    StartRun();
}

wxString KrevoImgFrame::SizeProblem() const
{
    return ScaledSizeProblem(m_picture.GetWidth(), m_picture.GetHeight(), PanelSettings());
}

void KrevoImgFrame::RetireRun()
{
    if (!m_run)
        return;
    m_run->Abandon();
    m_endingRuns.push_back(std::move(m_run));
}

void KrevoImgFrame::StartRun()
{
    m_settleTimer.Stop();
    RetireRun();
    StaticTextLabel->SetLabel(wxEmptyString);
    StaticTextCharacters->SetLabel(wxEmptyString);
    m_art = Art();
    // The text of the art kept goes now rather than when the run's text replaces it.
    wxString().swap(conversionSettings.outputText);
    RefreshArtBar();
    Gauge1->SetValue(0);

    const RunSettings settings = PanelSettings();
    m_followedSettings = settings;
    RunReports reports;
    reports.started = [this](unsigned run, int64_t total) { OnRunStarted(run, total); };
    reports.progress = [this](unsigned run, const ConversionProgress& progress) { OnRunProgress(run, progress); };
    reports.document = [this](unsigned run, DocumentFile& document) { OnRunDocument(run, document); };
    reports.searching = [this](unsigned run) { OnRunSearching(run); };
    reports.finished = [this](unsigned run, FinishedRun& finished) { OnRunFinished(run, finished); };
    m_run.reset(new RunWorker(*this, ++m_runCount, m_picture, settings, conversionSettings.previewFontSize,
                              LookOf(CheckBoxDark), std::move(reports)));
    ShowButtonState();
}

void KrevoImgFrame::PictureReplaced()
{
    m_settleTimer.Stop();
    if (m_run) {
        RetireRun();
        ShowButtonState();
        Gauge1->SetValue(0);
        RefreshArtBar();
    }
    m_followedSettings = PanelSettings();
}

void KrevoImgFrame::FollowSettings()
{
    if (!m_picture.IsOk() || MakeTheSameArt(PanelSettings(), m_followedSettings))
        return;
    // A size passed on the way to another is told in the status bar, not in a message box.
    const wxString sizeProblem = SizeProblem();
    if (!sizeProblem.empty()) {
        StatusBar1->SetStatusText(sizeProblem, 0);
        return;
    }
    StartRun();
}

void KrevoImgFrame::BindRunFollowing()
{
    m_settleTimer.SetOwner(this, wxWindow::NewControlId());
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowSettings(); }, m_settleTimer.GetId());
    Bind(wxEVT_CLOSE_WINDOW, &KrevoImgFrame::OnCloseWithRuns, this);
    // The panels see a control's event before the frame's own handler for it: the check
    // comes after that handler has run.
    const auto now = [this](wxCommandEvent& event) {
        event.Skip();
        CallAfter([this] { FollowSettings(); });
    };
    const auto settle = [this](wxCommandEvent& event) {
        event.Skip();
        if (m_picture.IsOk())
            m_settleTimer.StartOnce(m_settleMilliseconds);
    };
    for (wxWindow* panel : {static_cast<wxWindow*>(Panel1), static_cast<wxWindow*>(PanelArt)}) {
        panel->Bind(wxEVT_CHECKBOX, now);
        panel->Bind(wxEVT_RADIOBUTTON, now);
        panel->Bind(wxEVT_CHOICE, now);
        panel->Bind(wxEVT_SLIDER, settle);
        panel->Bind(wxEVT_SCROLL_THUMBTRACK, settle);
        panel->Bind(wxEVT_SCROLL_CHANGED, settle);
        panel->Bind(wxEVT_SPINCTRL, settle);
        panel->Bind(wxEVT_TEXT, settle);
    }
}

void KrevoImgFrame::OnCloseWithRuns(wxCloseEvent& event)
{
    // The threads are joined when the window goes; stopped now, they are quick about it.
    m_settleTimer.Stop();
    if (m_run)
        m_run->Stop();
    for (RunPointer& run : m_endingRuns)
        run->Stop();
    // A picture being read is waited for; meanwhile the window is already gone from view.
    RetireReading();
    if (!m_endingReadings.empty())
        Hide();
    event.Skip();
}

bool KrevoImgFrame::IsCurrentRun(unsigned run) const
{
    return m_run && m_run->Number() == run;
}

void KrevoImgFrame::OnRunStarted(unsigned run, int64_t total)
{
    if (!IsCurrentRun(run))
        return;
    m_gaugeUnit = std::max<int64_t>(1, total / INT_MAX + 1);
    Gauge1->SetRange(static_cast<int>(std::max<int64_t>(1, total / m_gaugeUnit)));
    Gauge1->SetValue(0);
}

void KrevoImgFrame::OnRunProgress(unsigned run, const ConversionProgress& progress)
{
    if (!IsCurrentRun(run))
        return;
    const int64_t value = std::min<int64_t>(progress.progress / m_gaugeUnit, Gauge1->GetRange());
    Gauge1->SetValue(static_cast<int>(value));
    StatusBar1->SetStatusText(FormatWorkingStatus(progress.percent, progress.markCount, progress.charCount), 0);
}

void KrevoImgFrame::OnRunDocument(unsigned run, DocumentFile& document)
{
    if (IsCurrentRun(run))
        ShowDocumentFile(Browser, document);
}

void KrevoImgFrame::OnRunSearching(unsigned run)
{
    if (!IsCurrentRun(run))
        return;
    StatusBar1->SetStatusText(wxString::Format(_("Looking for the widest art that fits %s..."),
                                               wxGetTranslation(m_run->Settings().target.label)),
                              0);
}

void KrevoImgFrame::OnRunFinished(unsigned run, FinishedRun& finished)
{
    if (!IsCurrentRun(run)) {
        // A replaced run: its thread has ended and its art is not wanted.
        DropEndedJob(m_endingRuns, run);
        return;
    }
    const RunPointer ended = std::move(m_run);
    ended->Join();
    const RunSettings& settings = ended->Settings();
    ConversionResult& result = finished.result;
    conversionSettings.outputText.swap(result.text);
    conversionSettings.markCount = result.markCount;
    conversionSettings.charCount = result.charCount;
    conversionSettings.cellTally = result.cellTally;
    conversionSettings.cancelRequested = result.stopped;

    ShowButtonState();
    Gauge1->SetValue(Gauge1->GetRange());
    // With the preview, the engine's last document was the finished one; a look changed
    // during the run is the document's to follow.
    if (ended->Look() != LookOf(CheckBoxDark))
        ShowArtDocument(conversionSettings.outputText);
    else if (!settings.showPreview)
        ShowDocumentFile(Browser, finished.document);
    RunOutcome outcome;
    outcome.reading = settings.reading;
    outcome.markCount = result.markCount;
    outcome.charCount = result.charCount;
    outcome.cellTally = result.cellTally;
    outcome.stopped = result.stopped;
    outcome.lineTooLong = result.lineTooLong;
    outcome.target = settings.target;
    // Moved there and back: the boxes hold a copy of every line.
    outcome.boxes = std::move(result.boxes);
    outcome.fittingColumns = finished.fittingColumns;
    outcome.pictureWarning = m_pictureWarning;
    StatusBar1->SetStatusText(RunStatus(outcome), 0);
    result.boxes = std::move(outcome.boxes);
    KeepArt(settings, finished);
    RefreshEstimateLabel();
    if (result.lineTooLong)
        ShowErrorMessage(result.lineTooLongMessage, result.lineTooLongCaption);
}

void KrevoImgFrame::KeepArt(const RunSettings& settings, FinishedRun& finished)
{
    m_art.made = true;
    m_art.complete = !finished.result.stopped;
    m_art.settings = settings;
    m_art.markCount = finished.result.markCount;
    m_art.charCount = finished.result.charCount;
    m_art.boxes = std::move(finished.result.boxes);
    m_art.fittingColumns = finished.fittingColumns;
    RefreshArtBar();
}
