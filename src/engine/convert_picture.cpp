#include "engine/convert_picture.h"

#include <utility>

#include "engine/conversion_run.h"
#include "engine/grid_size.h"
#include "engine/row_feed.h"
#include "engine/run_state.h"

namespace {

// Answers the live settings from the value and passes the reports on.
class FixedSettingsHost : public ConversionHost {
public:
    FixedSettingsHost(const RunSettings& settings, RunObserver& observer, ConversionResult& result)
        : m_settings(settings), m_observer(observer), m_result(result)
    {
    }

    bool SpeedMode() const override { return m_settings.speedMode; }
    bool ShowPreview() const override { return m_settings.showPreview; }
    bool BlockMode() const override { return m_settings.blockMode; }
    bool SplitLines() const override { return m_settings.splitLines; }
    long SplitMaximum() const override { return m_settings.splitMaximum; }
    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        (void)caption;
        m_result.lineTooLong = true;
        m_result.lineTooLongMessage = message;
    }

    void OnRunStarted(int64_t total) override { m_observer.OnRunStarted(total); }
    void OnTick(const ConversionProgress& progress) override { m_observer.OnTick(progress); }
    void ShowDocument(const wxString& body) override { m_observer.ShowDocument(body); }
    void OnRowClosed(const wxString& text, size_t unchangedLength) override
    {
        m_observer.OnRowClosed(text, unchangedLength);
    }
    // An observer cannot ask the run to stop.
    bool SettingsFixedDuringRun() const override { return true; }

private:
    const RunSettings& m_settings;
    RunObserver& m_observer;
    ConversionResult& m_result;
};

} // namespace

ConversionOptions OptionsFor(const RunSettings& settings)
{
    ConversionOptions options;
    static_cast<PictureSettings&>(options) = settings;
    return options;
}

ConversionResult ConvertPicture(const wxImage& source, const RunSettings& settings, int workerThreads,
                                RunObserver& observer, RowFeed* arriving)
{
    ConversionResult result;
    result.sizeProblem = ScaledSizeProblem(source.GetWidth(), source.GetHeight(), settings);
    if (!result.sizeProblem.empty())
        return result;
    RunState state;
    state.fillChar = settings.fillChar;
    state.tintThreshold = settings.tintThreshold;
    ConversionOptions options = OptionsFor(settings);
    options.workerThreads = workerThreads;
    FixedSettingsHost host(settings, observer, result);
    RunConversion(source, options, host, state, arriving);
    // wxString has no move assignment: a swap spares copying the whole text.
    result.text.swap(state.outputText);
    result.markCount = state.markCount;
    result.charCount = state.charCount;
    result.cellTally = state.cellTally;
    result.pictureFailed = arriving != nullptr && arriving->Failed();
    // Grouping copies every line: done only where a target asks for boxes.
    if (settings.target.limitCount > 0)
        result.boxes = ArrangeForTarget(result.text, settings.target);
    return result;
}
