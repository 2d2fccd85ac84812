/*
 * Runs conversions for the window. Start retires any run going on, drops the kept art and its
 * text, and starts a numbered RunWorker whose reports come back through OnStarted, OnProgress,
 * OnDocument, OnSearching and OnFinished. Each report is checked against the current run's number,
 * so a replaced run, held in m_endingRuns until its end arrives, changes nothing. The gauge,
 * status text and documents reach the window through the Calls given at construction; a finished
 * run's text and counts go into conversionSettings and its art into m_art. The settle timer calls
 * settled once after Settle, unless Stop, Retire or a new run stops it first.
 */
#include "ui/run_controller.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <wx/intl.h>

#include "status/status_text.h"
#include "ui/conversion_settings.h"
#include "ui/ending_jobs.h"
#include "ui/run_report.h"
#include "ui/run_worker.h"

// Deletes the worker.
void RunController::EndRun::operator()(RunWorker* run) const
{
    delete run;
}

RunController::RunController(wxEvtHandler& window, Calls calls) : m_window(window), m_calls(std::move(calls))
{
    m_settleTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (m_calls.settled)
            m_calls.settled();
    });
}

RunController::~RunController()
{
    StopAll();
}

bool RunController::IsRunning() const
{
    // A run whose stop was asked counts as not running, though its thread may still be ending.
    return m_run && !m_run->StopAsked();
}

void RunController::Start(const wxImage& picture, const RunSettings& settings, const wxString& pictureWarning)
{
    // Retired first, so the old run's reports no longer match IsCurrent; the number given below is
    // one higher.
    Retire();
    m_art = KeptArt();
    // The text of the art kept goes now rather than when the run's text replaces it.
    wxString().swap(conversionSettings.outputText);
    m_calls.display.setGauge(0);

    m_followed = settings;
    m_pictureWarning = pictureWarning;
    RunReports reports;
    reports.started = [this](unsigned run, int64_t total) { OnStarted(run, total); };
    reports.progress = [this](unsigned run, const ConversionProgress& progress) { OnProgress(run, progress); };
    reports.document = [this](unsigned run, DocumentFile& document) { OnDocument(run, document); };
    reports.searching = [this](unsigned run) { OnSearching(run); };
    reports.finished = [this](unsigned run, FinishedRun& finished) { OnFinished(run, finished); };
    m_run.reset(new RunWorker(m_window, ++m_runCount, picture, settings, conversionSettings.previewFontSize,
                              m_calls.look().In(settings.fontProfile), std::move(reports)));
    m_calls.artChanged();
    m_calls.display.busyChanged();
}

void RunController::Stop()
{
    m_settleTimer.Stop();
    if (m_run)
        m_run->Stop();
}

void RunController::Retire()
{
    m_settleTimer.Stop();
    if (!m_run)
        return;
    m_run->Abandon();
    // Kept until its finished report arrives, so that its thread can be joined.
    m_endingRuns.push_back(std::move(m_run));
}

void RunController::StopAll()
{
    // The threads are joined when their workers go; stopped now, they are quick about it.
    m_settleTimer.Stop();
    if (m_run)
        m_run->Stop();
    for (RunPointer& run : m_endingRuns)
        run->Stop();
}

bool RunController::Follows(const RunSettings& settings) const
{
    return MakeTheSameArt(settings, m_followed);
}

void RunController::Settle()
{
    m_settleTimer.StartOnce(m_settleMilliseconds);
}

bool RunController::IsCurrent(unsigned run) const
{
    return m_run && m_run->Number() == run;
}

void RunController::OnStarted(unsigned run, int64_t total)
{
    if (!IsCurrent(run))
        return;
    // The unit keeps the gauge's range within an int: a total of 5,000,000,000 gives a unit of
    // 5,000,000,000 / 2,147,483,647 + 1 = 3 and a range of 1,666,666,666; a total of 1000 gives
    // unit 1 and range 1000; a total of 0 still gives range 1.
    m_gaugeUnit = std::max<int64_t>(1, total / INT_MAX + 1);
    m_gaugeRange = static_cast<int>(std::max<int64_t>(1, total / m_gaugeUnit));
    m_calls.display.setGaugeRange(m_gaugeRange);
    m_calls.display.setGauge(0);
    m_percentReached = 0;
}

void RunController::OnProgress(unsigned run, const ConversionProgress& progress)
{
    if (!IsCurrent(run))
        return;
    m_percentReached = progress.percent;
    // Capped at the range, whatever the worker reports.
    m_calls.display.setGauge(static_cast<int>(std::min<int64_t>(progress.progress / m_gaugeUnit, m_gaugeRange)));
    m_calls.display.showStatus(FormatWorkingStatus(progress.percent, progress.markCount, progress.charCount));
}

void RunController::OnDocument(unsigned run, DocumentFile& document)
{
    if (IsCurrent(run))
        m_calls.showDocument(document);
}

void RunController::OnSearching(unsigned run)
{
    if (!IsCurrent(run))
        return;
    m_calls.display.showStatus(wxString::Format(_("Looking for the widest art that fits %s..."),
                                                wxGetTranslation(m_run->Settings().target.label)));
}

void RunController::OnFinished(unsigned run, FinishedRun& finished)
{
    // Removed from the ending runs by its number.
    if (!IsCurrent(run)) {
        // A replaced run: its thread has ended and its art is not wanted.
        DropEndedJob(m_endingRuns, run);
        return;
    }
    // Moved out first, so that from here IsCurrent and IsRunning are false for this run.
    const RunPointer ended = std::move(m_run);
    ended->Join();
    const RunSettings& settings = ended->Settings();
    ConversionResult& result = finished.result;
    // Swapped, not copied: the run's text may be large.
    conversionSettings.outputText.swap(result.text);
    conversionSettings.markCount = result.markCount;
    conversionSettings.charCount = result.charCount;
    conversionSettings.cellTally = result.cellTally;
    conversionSettings.cancelRequested = result.stopped;

    m_calls.display.busyChanged();
    // Idle, the gauge is empty.
    m_calls.display.setGauge(0);
    RunOutcome outcome;
    outcome.reading = settings.reading;
    outcome.markCount = result.markCount;
    outcome.charCount = result.charCount;
    outcome.cellTally = result.cellTally;
    outcome.stopped = result.stopped;
    outcome.lineTooLong = result.lineTooLong;
    outcome.percentReached = m_percentReached;
    outcome.target = settings.target;
    // Moved there and back: the boxes hold a copy of every line.
    outcome.boxes = std::move(result.boxes);
    outcome.fittingColumns = finished.fittingColumns;
    outcome.pictureWarning = m_pictureWarning;
    m_calls.display.showStatus(RunStatus(outcome));
    result.boxes = std::move(outcome.boxes);
    // After the status, which needed the boxes that Keep now moves away.
    Keep(settings, finished);
    // With the preview, the engine's last document was the finished one; a look changed
    // during the run is the document's to follow (shown once the art is kept: the look
    // follows the kept art's font).
    if (ended->Look() != m_calls.look().In(settings.fontProfile))
        m_calls.showBody(conversionSettings.outputText);
    else if (!settings.showPreview || ended->Look().place)
        m_calls.showDocument(finished.document);
    m_calls.artChanged();
    if (result.lineTooLong)
        m_calls.showError(result.lineTooLongMessage, result.lineTooLongCaption);
}

void RunController::Keep(const RunSettings& settings, FinishedRun& finished)
{
    m_art.made = true;
    // A stopped run is kept, marked as not complete.
    m_art.complete = !finished.result.stopped;
    m_art.settings = settings;
    m_art.markCount = finished.result.markCount;
    m_art.charCount = finished.result.charCount;
    m_art.boxes = std::move(finished.result.boxes);
    m_art.fittingColumns = finished.fittingColumns;
}
