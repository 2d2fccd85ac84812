/*
 * Runs one conversion whose settings are a fixed value and hands back its outcome. ConvertPicture
 * checks the framed size, seeds a RunState with the fill character and threshold, builds the
 * options and a FixedSettingsHost, and calls RunConversion. It then moves the state's text and
 * counts into the result. The host answers the live settings from RunSettings and passes reports
 * on to the observer. It records a too-long line in the result, and after each tick and each
 * closed row it turns the outside stop flag into the state's stop request. Because it says its
 * settings stay fixed, the run may fit rows in parallel.
 */
#include "engine/convert_picture.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "engine/conversion_run.h"
#include "engine/grid_size.h"
#include "common/row_feed.h"
#include "engine/run_state.h"

namespace {

// Answers the live settings from the value, passes the reports on and turns the stop
// flag into the run's stop request when the run reports.
class FixedSettingsHost : public ConversionHost {
public:
    FixedSettingsHost(const RunSettings& settings, const std::atomic<bool>* stop, RunObserver& observer,
                      RunState& state, ConversionResult& result)
        : m_settings(settings), m_stop(stop), m_observer(observer), m_state(state), m_result(result)
    {
    }

    bool SpeedMode() const override { return m_settings.speedMode; }
    bool ShowPreview() const override { return m_settings.showPreview; }
    // A size in columns is the number of cells every line has: line ends keep their fill.
    bool BlockMode() const override { return m_settings.blockMode || m_settings.columns != kNoSize; }
    bool SplitLines() const override { return m_settings.splitLines; }
    long SplitMaximum() const override { return m_settings.splitMaximum; }
    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        m_result.lineTooLong = true;
        m_result.lineTooLongMessage = message;
        m_result.lineTooLongCaption = caption;
    }

    void OnRunStarted(int64_t total) override { m_observer.OnRunStarted(total); }
    void OnTick(const ConversionProgress& progress) override
    {
        m_observer.OnTick(progress);
        // The stop flag is read only here and after a closed row, so a stop set from another
        // thread takes effect at the next tick or row end.
        TakeStop();
    }
    void ShowDocument(const wxString& body) override { m_observer.ShowDocument(body); }
    void OnRowClosed(const wxString& text, size_t unchangedLength) override
    {
        m_observer.OnRowClosed(text, unchangedLength);
        TakeStop();
    }
    bool SettingsFixedDuringRun() const override { return true; }

private:
    void TakeStop()
    {
        if (m_stop && m_stop->load(std::memory_order_relaxed))
            m_state.cancelRequested = true;
    }

    const RunSettings& m_settings;
    const std::atomic<bool>* const m_stop;
    RunObserver& m_observer;
    RunState& m_state;
    ConversionResult& m_result;
};

} // namespace

int AllCores()
{
    // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
    // thread.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

ConversionOptions OptionsFor(const RunSettings& settings)
{
    ConversionOptions options;
    // Only the PictureSettings part of `settings` is copied into the options; the paste target is
    // set apart.
    static_cast<PictureSettings&>(options) = settings;
    options.target = settings.target;
    return options;
}

ConversionResult ConvertPicture(const wxImage& source, const RunSettings& settings, int workerThreads,
                                RunObserver& observer, RowFeed* arriving)
{
    RunControl control;
    control.workerThreads = workerThreads;
    return ConvertPicture(source, settings, control, observer, arriving);
}

ConversionResult ConvertPicture(const wxImage& source, const RunSettings& settings, const RunControl& control,
                                RunObserver& observer, RowFeed* arriving)
{
    ConversionResult result;
    // An unscalable size returns at once with only sizeProblem set: no run starts and the observer
    // hears nothing.
    result.sizeProblem = FramedSizeProblem(source, settings);
    if (!result.sizeProblem.empty())
        return result;
    RunState state;
    state.fillChar = settings.fillChar;
    state.tintThreshold = settings.tintThreshold;
    ConversionOptions options = OptionsFor(settings);
    // The control's thread count and solid counting replace the option defaults.
    options.workerThreads = control.workerThreads;
    options.countSolidCells = control.countSolidCells;
    FixedSettingsHost host(settings, control.stop, observer, state, result);
    RunConversion(source, options, host, state, arriving);
    // wxString has no move assignment: a swap spares copying the whole text.
    result.text.swap(state.outputText);
    result.markCount = state.markCount;
    result.charCount = state.charCount;
    result.cellTally = state.cellTally;
    result.stopped = state.cancelRequested;
    // A failed feed makes the text meaningless, so callers test this before using `text`.
    result.pictureFailed = arriving != nullptr && arriving->Failed();
    // Grouping copies every line: done only where a target asks for boxes.
    if (settings.target.limitCount > 0)
        result.boxes = ArrangeForTarget(result.text, settings.target);
    return result;
}
