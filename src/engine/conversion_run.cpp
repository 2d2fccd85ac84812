#include "engine/conversion_run.h"

#include <wx/intl.h>

#include "engine/cell_fitting.h"
#include "engine/cell_source.h"
#include "engine/cell_text.h"
#include "engine/parallel_rows.h"
#include "engine/conversion_settings.h"
#include "engine/image_preparation.h"
#include "engine/line_assembly.h"
#include "engine/row_feed.h"

namespace {

using Clock = std::chrono::steady_clock;

class GridWalk {
public:
    GridWalk(const CellSource& source, const ConversionOptions& options, ConversionHost& host)
        : m_options(options), m_host(host), m_source(source), m_width(source.Width()), m_height(source.Height()),
          m_steps(ComputeCellSteps(options.widthSlider, options.heightSlider))
    {
        m_progress.total = static_cast<int64_t>(m_width) * m_height;
        const Clock::time_point now = Clock::now();
        m_nextTick = now;
        m_nextPreview = now + options.previewInterval;
    }

    void Run()
    {
        ConversionSettings& s = conversionSettings;
        for (int y = 0; y < m_height; y += m_steps.vertical) {
            const size_t rowStart = RowStart();
            for (int x = 0; x < m_width; x += m_steps.horizontal) {
                WriteCell(x, y);
                if (s.cancelRequested)
                    break;
            }
            m_host.OnRowClosed(s.outputText, RowEnd(rowStart, m_host));
            if (s.cancelRequested)
                break;
        }
    }

private:
    void WriteCell(int x, int y)
    {
        ConversionSettings& s = conversionSettings;
        m_progress.progress += static_cast<int64_t>(m_steps.horizontal) * m_steps.vertical;
        Tick();

        const bool whole = x + kCellSize <= m_width && y + kCellSize <= m_height;
        size_t stride = 0;
        const unsigned char* topLeft = whole ? m_source.Cell(x, y, stride, m_scratch) : nullptr;
        const wchar_t fill = s.fillChar;

        if (m_host.SpeedMode()) {
            const int kind = whole ? ClassifyCellPixels(topLeft, stride, kCellSize, kCellSize) : kCellMixed;
            if (kind == kCellBlank) {
                Append(&fill, 1, 0);
                AfterCell();
                return;
            }
            if (kind == kCellSolid) {
                if (s.solidCellCacheStale) {
                    s.solidCellCacheStale = false;
                    m_solidLength = BuildSolidCellText(fill, s.tintThreshold, !s.cancelRequested, m_solidText);
                }
                Append(m_solidText, m_solidLength, m_solidLength - 1);
                AfterCell();
                return;
            }
        }

        wchar_t text[kMaxCellTextWithSuffix];
        size_t length = 1;
        text[0] = fill;
        if (whole)
            length = FittedCellText(topLeft, stride, fill, s.tintThreshold, !s.cancelRequested, text);
        Append(text, length, length - 1);
        AfterCell();
    }

    void Append(const wchar_t* text, size_t length, size_t marks)
    {
        conversionSettings.outputText.append(text, length);
        conversionSettings.charCount += static_cast<double>(length);
        conversionSettings.markCount += static_cast<double>(marks);
    }

    void AfterCell()
    {
        if (!m_host.ShowPreview())
            return;
        const Clock::time_point now = Clock::now();
        if (now < m_nextPreview)
            return;
        m_host.ShowDocument(conversionSettings.outputText);
        m_nextPreview = Clock::now() + m_options.previewInterval;
    }

    void Tick()
    {
        // Reading the clock costs little next to a cell, but not nothing: look at it every
        // few cells unless every cell must tick.
        if (m_options.tickInterval.count() > 0 && (++m_cellsSinceClock & 15) != 0)
            return;
        const Clock::time_point now = Clock::now();
        if (now < m_nextTick)
            return;
        m_progress.percent = m_progress.total > 0 ? m_progress.progress * 100 / m_progress.total : 100;
        m_progress.markCount = conversionSettings.markCount;
        m_progress.charCount = conversionSettings.charCount;
        m_host.OnTick(m_progress);
        m_nextTick = Clock::now() + m_options.tickInterval;
    }

    const ConversionOptions& m_options;
    ConversionHost& m_host;
    const CellSource& m_source;
    const int m_width;
    const int m_height;
    CellSource::Scratch m_scratch = {};
    const CellSteps m_steps;
    ConversionProgress m_progress;
    Clock::time_point m_nextTick;
    Clock::time_point m_nextPreview;
    unsigned m_cellsSinceClock = 0;
    wchar_t m_solidText[kMaxCellTextWithSuffix] = {};
    size_t m_solidLength = 0;
};

} // namespace

void RunConversion(const wxImage& source, const ConversionOptions& options, ConversionHost& host, RowFeed* arriving)
{
    ConversionSettings& s = conversionSettings;
    s.cancelRequested = false;
    s.markCount = 0;
    s.charCount = 0;
    s.solidCellCacheStale = true;
    s.outputText.clear();
    if (!source.IsOk()) {
        host.ShowDocument(s.outputText);
        return;
    }

    const bool parallel = options.workerThreads > 1 && host.SettingsFixedDuringRun() && !host.ShowPreview();
    // Rows can be fitted as they arrive only when each cell reads nothing but its own rows of
    // the picture as it stands: no blur, nothing to flatten, rows handed out in parallel.
    if (arriving && (!parallel || options.blur || source.HasAlpha() || source.HasMask())) {
        if (!arriving->WaitForAll())
            return;
        arriving = nullptr;
    }

    WorkingPicture working = ChooseWorkingPicture(source, options.border, options.blur);
    const int margin = working.margin;
    host.OnRunStarted(static_cast<int64_t>(working.image.GetWidth() + 2 * margin) *
                      (working.image.GetHeight() + margin));
    FlattenTransparency(working.image);

    const CellSource cells(working.image, margin, margin, margin);
    if (parallel) {
        RunRowsInParallel(cells, options, host, arriving);
        if (arriving && arriving->Failed())
            return;
    } else {
        GridWalk(cells, options, host).Run();
    }

    if (host.SplitLines() && !s.cancelRequested)
        SplitIntoBoxes(host.SplitMaximum());
    host.ShowDocument(s.outputText);
}

wxString FormatWorkingStatus(int64_t percent, double markCount, double charCount)
{
    return wxString::Format(_("Working: %i%% - %g of %g Chars are Krevos."), static_cast<int>(percent), markCount,
                            charCount);
}

wxString FormatFinishedStatus(double markCount, double charCount)
{
    return wxString::Format(_("Finished: 100%% - %g of %g Chars are Krevos. %g Root-Characters."), markCount,
                            charCount, charCount - markCount);
}
