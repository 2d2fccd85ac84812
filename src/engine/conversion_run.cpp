#include "engine/conversion_run.h"

#include <chrono>

#include "engine/cell_source.h"
#include "engine/cell_text.h"
#include "engine/grid_size.h"
#include "engine/image_preparation.h"
#include "engine/line_assembly.h"
#include "engine/parallel_rows.h"
#include "engine/picture_adjustments.h"
#include "engine/picture_frame.h"
#include "engine/progress_ticker.h"
#include "common/row_feed.h"

namespace {

using Clock = std::chrono::steady_clock;

// The clock is read at every 16th cell of the cell-by-cell walk.
constexpr unsigned kCellsPerClockRead = 16;

// The cell-by-cell walk: settings are read as each cell is written, so a change made
// while the host lets events run takes effect at the next cell.
class GridWalk {
public:
    GridWalk(const CellSource& source, const PictureRules& rules, const ConversionOptions& options,
             ConversionHost& host, RunState& state)
        : m_options(options), m_host(host), m_state(state), m_source(source), m_writer(source, rules),
          m_steps(CellStepsFor(options)),
          m_ticker(static_cast<int64_t>(source.Width()) * source.Height(), options.tickInterval, kCellsPerClockRead),
          m_nextPreview(Clock::now() + options.previewInterval)
    {
    }

    void Run()
    {
        const int64_t cellArea = static_cast<int64_t>(m_steps.horizontal) * m_steps.vertical;
        for (int y = 0; y < m_source.Height(); y += m_steps.vertical) {
            const size_t rowStart = RowStart(m_state);
            m_writer.BeginRow(y);
            for (int x = 0; x < m_source.Width(); x += m_steps.horizontal) {
                m_ticker.Advance(cellArea, m_state, m_host);
                WriteCell(x, y);
                AfterCell();
                if (m_state.cancelRequested)
                    break;
            }
            m_state.cellTally += m_writer.TakeTally();
            m_host.OnRowClosed(m_state.outputText, RowEnd(rowStart, m_host, m_state));
            if (m_state.cancelRequested)
                break;
        }
    }

private:
    void WriteCell(int x, int y)
    {
        const CellRules rules{m_host.SpeedMode(), m_state.fillChar, m_state.tintThreshold, !m_state.cancelRequested};
        wchar_t text[kMaxGridCellTextLength];
        size_t length = 0;
        if (m_writer.Write(x, y, rules, text, length) == GridCellText::Written) {
            Append(text, length);
            return;
        }
        if (m_state.solidCellCacheStale) {
            m_state.solidCellCacheStale = false;
            m_solidLength = BuildSolidCellText(rules.fill, rules.threshold, rules.secondPass, m_solidText);
        }
        Append(m_solidText, m_solidLength);
    }

    // Every character of a cell's text but the first is a mark.
    void Append(const wchar_t* text, size_t length)
    {
        m_state.outputText.append(text, length);
        m_state.charCount += static_cast<double>(length);
        m_state.markCount += static_cast<double>(length - 1);
    }

    void AfterCell()
    {
        if (!m_host.ShowPreview())
            return;
        if (Clock::now() < m_nextPreview)
            return;
        m_host.ShowDocument(m_state.outputText);
        m_nextPreview = Clock::now() + m_options.previewInterval;
    }

    const ConversionOptions& m_options;
    ConversionHost& m_host;
    RunState& m_state;
    const CellSource& m_source;
    GridCellWriter m_writer;
    const CellSteps m_steps;
    ProgressTicker m_ticker;
    Clock::time_point m_nextPreview;
    wchar_t m_solidText[kMaxCellTextWithSuffix] = {};
    size_t m_solidLength = 0;
};

} // namespace

void RunConversion(const wxImage& source, const ConversionOptions& options, ConversionHost& host, RunState& state,
                   RowFeed* arriving)
{
    state.cancelRequested = false;
    state.markCount = 0;
    state.charCount = 0;
    state.cellTally = CellTally();
    state.solidCellCacheStale = true;
    state.outputText.clear();
    // A size the picture cannot be scaled to is refused before the run (FramedSizeProblem).
    if (!source.IsOk() || !FramedSizeProblem(source, options).empty()) {
        host.ShowDocument(state.outputText);
        return;
    }

    const bool parallel = options.workerThreads > 1 && host.SettingsFixedDuringRun() && !host.ShowPreview();
    // Rows can be fitted as they arrive only when each cell reads nothing but its own rows of
    // the picture as it stands: no blur, nothing to flatten, no threshold taken from the
    // whole picture, no adjustment of its tones, rows handed out in parallel.
    const bool readsWholePicture =
        (options.reading == PictureReading::BlackAndWhite && options.threshold == kAutomaticThreshold) ||
        options.columns != kNoSize || options.rows != kNoSize || options.adjustments.IsSet() || !options.frame.IsNone();
    if (arriving && (!parallel || options.blur || readsWholePicture || source.HasAlpha() || source.HasMask())) {
        if (!arriving->WaitForAll())
            return;
        arriving = nullptr;
    }

    // Cropped, turned and mirrored once the whole picture is there (no copy without a frame).
    const wxImage framed = FramedPicture(source, options.frame);
    // Auto's ground is chosen by the picture's own ink, before the white border joins it.
    const TransparentGround ground =
        options.ground == TransparentGround::Auto ? GroundFor(framed) : options.ground;
    // The picture's own tones are adjusted; the border and the transparent ground keep theirs.
    wxImage picture = ScaleForGrid(framed, options);
    AdjustPicture(picture, options.adjustments);
    WorkingPicture working = ChooseWorkingPicture(picture, options.border, options.blur);
    const int margin = working.margin;
    host.OnRunStarted(static_cast<int64_t>(working.image.GetWidth() + 2 * margin) *
                      (working.image.GetHeight() + margin));
    FlattenTransparency(working.image, ground);

    const CellSource cells(working.image, margin, margin, margin);
    PictureRules rules = PictureRulesFor(options, working.image);
    rules.countSolidCells = options.countSolidCells;
    rules.lineTarget = options.target;
    if (parallel) {
        RunRowsInParallel(cells, rules, options, host, state, arriving);
        if (arriving && arriving->Failed())
            return;
    } else {
        GridWalk(cells, rules, options, host, state).Run();
    }

    if (host.SplitLines() && !state.cancelRequested)
        SplitIntoBoxes(host.SplitMaximum(), state);
    host.ShowDocument(state.outputText);
}
