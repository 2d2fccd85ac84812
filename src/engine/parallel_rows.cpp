#include "engine/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/cell_text.h"
#include "engine/conversion_settings.h"
#include "engine/huge_pages.h"
#include "engine/image_preparation.h"
#include "engine/line_assembly.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a worker hands over for one row.
struct RowResult {
    std::wstring text;
    double marks = 0;
};

// The settings of a run whose settings cannot change, read once.
struct RowRules {
    bool speed;
    wchar_t fill;
    int threshold;
    const wchar_t* solidText;
    size_t solidLength;
};

// `expected` is the length of a row fitted before (0 for none): rows of one picture are of
// much the same length, so room for a little more than that spares growing the text.
void ComposeRow(const CellSource& cells, const CellSteps& steps, const RowRules& rules, int y, size_t expected,
                RowResult& row)
{
    const int width = cells.Width();
    const bool rowWhole = y + kCellSize <= cells.Height();
    CellSource::Scratch scratch;
    wchar_t text[kMaxCellTextWithSuffix];
    row.text.reserve(std::max(static_cast<size_t>(width / steps.horizontal + 1) * 8, expected + expected / 8));
    for (int x = 0; x < width; x += steps.horizontal) {
        if (!rowWhole || x + kCellSize > width) {
            row.text.push_back(rules.fill);
            continue;
        }
        size_t stride = 0;
        const unsigned char* topLeft = cells.Cell(x, y, stride, scratch);
        if (rules.speed) {
            const int kind = ClassifyCellPixels(topLeft, stride, kCellSize, kCellSize);
            if (kind == kCellBlank) {
                row.text.push_back(rules.fill);
                continue;
            }
            if (kind == kCellSolid) {
                row.text.append(rules.solidText, rules.solidLength);
                row.marks += static_cast<double>(rules.solidLength - 1);
                continue;
            }
        }
        // No stop can arrive while a row is fitted, so every fit makes both passes.
        const size_t length = FittedCellText(topLeft, stride, rules.fill, rules.threshold, true, text);
        row.text.append(text, length);
        row.marks += static_cast<double>(length - 1);
    }
}

} // namespace

void RunRowsInParallel(const CellSource& cells, const ConversionOptions& options, ConversionHost& host,
                       RowFeed* arriving)
{
    ConversionSettings& s = conversionSettings;
    const CellSteps steps = ComputeCellSteps(options.widthSlider, options.heightSlider);
    const int rowCount = cells.Height() > 0 ? (cells.Height() + steps.vertical - 1) / steps.vertical : 0;
    const int cellsPerRow = cells.Width() > 0 ? (cells.Width() + steps.horizontal - 1) / steps.horizontal : 0;

    wchar_t solidText[kMaxCellTextWithSuffix];
    RowRules rules{host.SpeedMode(), s.fillChar, s.tintThreshold, solidText, 0};
    if (rules.speed) {
        // The cell-by-cell walk builds this at the first solid cell, with the same settings.
        rules.solidLength = BuildSolidCellText(rules.fill, rules.threshold, true, solidText);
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
        for (;;) {
            const int r = nextRow.fetch_add(1);
            if (r >= rowCount || abandon.load())
                return;
            // A row of cells reads the picture rows from its top down to 20 below it.
            if (arriving && !arriving->WaitFor(r * steps.vertical + kCellSize)) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    feedFailed = true;
                    abandon = true;
                }
                rowDone.notify_all();
                return;
            }
            try {
                RowResult& row = rows[static_cast<size_t>(r)];
                ComposeRow(cells, steps, rules, r * steps.vertical, rowLength.load(std::memory_order_relaxed), row);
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

    ConversionProgress progress;
    progress.total = static_cast<int64_t>(cells.Width()) * cells.Height();
    const int64_t rowArea = static_cast<int64_t>(cellsPerRow) * steps.horizontal * steps.vertical;
    Clock::time_point nextTick = Clock::now();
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
        const size_t rowStart = RowStart();
        s.outputText.append(row.text.data(), row.text.size());
        s.charCount += static_cast<double>(row.text.size());
        s.markCount += row.marks;
        std::wstring().swap(row.text);
        host.OnRowClosed(s.outputText, RowEnd(rowStart, host));
        if (s.cancelRequested)
            break;
        progress.progress += rowArea;
        const Clock::time_point now = Clock::now();
        if (now >= nextTick) {
            progress.percent = progress.total > 0 ? progress.progress * 100 / progress.total : 100;
            progress.markCount = s.markCount;
            progress.charCount = s.charCount;
            host.OnTick(progress);
            nextTick = Clock::now() + options.tickInterval;
        }
    }
    abandon = true;
    for (std::thread& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
