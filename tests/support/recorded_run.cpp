/*
 * Runs one conversion through RunConversion with a host whose answers come from RunSetup, then
 * gathers the text, counts and cell tally from the shared referenceState together with what the
 * host recorded into a RunResult. Every call resets referenceState first, so each run starts from
 * the same settings, and the result is copied out before the next call can overwrite it.
 * ExpectSameRun then checks two such results field by field, so runs that must agree can be
 * compared.
 */
#include "support/recorded_run.h"

#include <chrono>

#include <gtest/gtest.h>

namespace {

// Answers the engine's questions from the setup. The preview is always off, and each over-long
// line report is kept as "caption|message".
class RecordingHost : public ConversionHost {
public:
    explicit RecordingHost(const RunSetup& setup) : m_setup(setup) {}

    std::vector<wxString> reports;
    std::vector<wxString> documents;
    int64_t total = -1;

    bool SpeedMode() const override { return m_setup.speed; }
    bool ShowPreview() const override { return false; }
    bool BlockMode() const override { return m_setup.block; }
    bool SplitLines() const override { return m_setup.split; }
    long SplitMaximum() const override { return m_setup.maximum; }
    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        reports.push_back(caption + "|" + message);
    }
    // Stays -1 when the engine never announces a start.
    void OnRunStarted(int64_t t) override { total = t; }
    void OnTick(const ConversionProgress& p) override
    {
        // Each tick's progress must be at least the one before; the first must be at least 0.
        EXPECT_GE(p.progress, m_lastProgress);
        m_lastProgress = p.progress;
    }
    void ShowDocument(const wxString& body) override { documents.push_back(body); }
    // Only with more than one thread are the settings declared fixed, which lets rows run in
    // parallel.
    bool SettingsFixedDuringRun() const override { return m_setup.threads > 1; }

private:
    const RunSetup& m_setup;
    int64_t m_lastProgress = 0;
};

} // namespace

RunResult RunRecorded(const wxImage& picture, const RunSetup& setup, RowFeed* arriving)
{
    // Must come before the fill and threshold are set, or the reset would wipe them.
    ResetReferenceState();
    referenceState.fillChar = setup.fill;
    referenceState.tintThreshold = setup.threshold;
    RecordingHost host(setup);
    ConversionOptions options;
    options.border = setup.border;
    options.blur = setup.blur;
    options.gridWidth = setup.width;
    options.gridHeight = setup.height;
    options.reading = setup.reading;
    options.detail = setup.detail;
    options.threshold = setup.percent;
    options.invert = setup.invert;
    options.fontProfile = setup.fontProfile;
    options.frame = setup.frame;
    options.workerThreads = setup.threads;
    options.countSolidCells = true; // so that runs compare their counts of dark cells too
    options.tickInterval = std::chrono::milliseconds(0);
    RunConversion(picture, options, host, referenceState, arriving);
    // Read straight after the run; the next RunRecorded call resets this state.
    const RunState& c = referenceState;
    return {c.outputText, c.markCount, c.charCount, c.cancelRequested, host.reports, host.documents, host.total,
            c.cellTally};
}

void ExpectSameRun(const RunResult& got, const RunResult& want)
{
    // EXPECT rather than ASSERT, so every differing field is reported, not just the first.
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.marks, want.marks);
    EXPECT_EQ(got.chars, want.chars);
    EXPECT_EQ(got.cancelled, want.cancelled);
    EXPECT_EQ(got.reports, want.reports);
    EXPECT_EQ(got.documents, want.documents);
    EXPECT_EQ(got.total, want.total);
    EXPECT_EQ(got.tally.cells, want.tally.cells);
    EXPECT_EQ(got.tally.solidCells, want.tally.solidCells);
}
