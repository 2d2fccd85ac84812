#include "engine/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/cell_text.h"
#include "common/huge_pages.h"
#include "engine/image_preparation.h"
#include "engine/line_assembly.h"
#include "engine/progress_ticker.h"

namespace {

// What a worker hands over for one row.
struct RowResult {
    std::wstring text;
    double marks = 0;
    CellTally tally;
};

// `expected` is the length of a row fitted before (0 for none): rows of one picture are of
// much the same length, so room for a little more than that spares growing the text.
void ComposeRow(const CellSource& cells, GridCellWriter& writer, const CellSteps& steps, const CellRules& rules,
                const wchar_t* solidText, size_t solidLength, int y, size_t expected, RowResult& row)
{
    wchar_t text[kMaxGridCellTextLength];
    row.text.reserve(std::max(static_cast<size_t>(cells.Width() / steps.horizontal + 1) * 8, expected + expected / 8));
    writer.BeginRow(y);
    for (int x = 0; x < cells.Width(); x += steps.horizontal) {
        size_t length = 0;
        if (writer.Write(x, y, rules, text, length) == GridCellText::Solid) {
            row.text.append(solidText, solidLength);
            row.marks += static_cast<double>(solidLength - 1);
            continue;
        }
        row.text.append(text, length);
        row.marks += static_cast<double>(length - 1);
    }
    row.tally = writer.TakeTally();
}

} // namespace

void RunRowsInParallel(const CellSource& cells, const PictureRules& pictureRules, const ConversionOptions& options,
                       ConversionHost& host, RunState& state, RowFeed* arriving)
{
    RunState& s = state;
    const CellSteps steps = CellStepsFor(options);
    const int rowCount = cells.Height() > 0 ? (cells.Height() + steps.vertical - 1) / steps.vertical : 0;
    const int cellsPerRow = cells.Width() > 0 ? (cells.Width() + steps.horizontal - 1) / steps.horizontal : 0;

    // A stop takes effect between rows only, so every fit makes both passes.
    const CellRules rules{host.SpeedMode(), s.fillChar, s.tintThreshold, true};
    wchar_t solidText[kMaxCellTextWithSuffix];
    size_t solidLength = 0;
    if (rules.speed) {
        // The cell-by-cell walk builds this at the first solid cell, with the same settings.
        solidLength = BuildSolidCellText(rules.fill, rules.threshold, rules.secondPass, solidText);
        s.solidCellCacheStale = false;
    }

    std::vector<RowResult> rows(static_cast<size_t>(rowCount));
    std::vector<char> ready(static_cast<size_t>(rowCount), 0);
    std::mutex mutex;
    std::condition_variable rowDone;
    std::atomic<int> nextRow{0};
    std::atomic<size_t> rowLength{0};
    std::atomic<bool> abandon{false};
    std::exception_ptr failure;
    bool feedFailed = false;

    auto work = [&] {
        std::optional<GridCellWriter> writer;
        for (;;) {
            const int r = nextRow.fetch_add(1);
            if (r >= rowCount || abandon.load())
                return;
            // A row of cells reads the picture rows from its top down to 20 below it, or more
            // where the cells are fitted in a font.
            if (arriving && !arriving->WaitFor(r * steps.vertical + PictureRowsOfACellRow(pictureRules))) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    feedFailed = true;
                    abandon = true;
                }
                rowDone.notify_all();
                return;
            }
            try {
                if (!writer)
                    writer.emplace(cells, pictureRules);
                RowResult& row = rows[static_cast<size_t>(r)];
                ComposeRow(cells, *writer, steps, rules, solidText, solidLength, r * steps.vertical,
                           rowLength.load(std::memory_order_relaxed), row);
                rowLength.store(row.text.size(), std::memory_order_relaxed);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                abandon = true;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                ready[static_cast<size_t>(r)] = 1;
            }
            rowDone.notify_all();
        }
    };

    const int threadCount = std::max(1, std::min(options.workerThreads, rowCount));
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threadCount));
    for (int i = 0; i < threadCount; ++i)
        workers.emplace_back(work);

    // Progress is told between rows, with the clock read after every row.
    ProgressTicker ticker(static_cast<int64_t>(cells.Width()) * cells.Height(), options.tickInterval, 1);
    const int64_t rowArea = static_cast<int64_t>(cellsPerRow) * steps.horizontal * steps.vertical;
    for (int r = 0; r < rowCount; ++r) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            rowDone.wait(lock, [&] { return ready[static_cast<size_t>(r)] != 0 || failure || feedFailed; });
            if (failure || feedFailed)
                break;
        }
        RowResult& row = rows[static_cast<size_t>(r)];
        if (r == 0) {
            // Rows of one picture are of much the same length: room for all of them at once
            // saves growing (and copying) a large text again and again.
            const size_t room = s.outputText.length() + (row.text.size() + 5) * static_cast<size_t>(rowCount) * 9 / 8;
            s.outputText.reserve(room);
            AdviseHugePages(s.outputText.wx_str(), room * sizeof(wxStringCharType));
        }
        const size_t rowStart = RowStart(s);
        s.outputText.append(row.text.data(), row.text.size());
        s.charCount += static_cast<double>(row.text.size());
        s.markCount += row.marks;
        s.cellTally += row.tally;
        std::wstring().swap(row.text);
        host.OnRowClosed(s.outputText, RowEnd(rowStart, host, s));
        if (s.cancelRequested)
            break;
        ticker.Advance(rowArea, s, host);
        // A stop asked for at the tick ends the text after this whole line.
        if (s.cancelRequested)
            break;
    }
    abandon = true;
    for (std::thread& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
