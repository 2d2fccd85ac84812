// The whole conversion loop on a generated 4000 x 3000 picture (smooth gradients, filled
// shapes, a page of letter-like strokes, a photo-like noisy patch), border on, at the finest
// grid, with speed mode off and on. Next to each run, the cell fitting alone
// (FitCellPixels) over exactly the cells that the run fits, and the preparation of the
// working image alone, so that the share of a run spent outside the fitting shows.
// Each iteration is one whole run; the summary at the end gives seconds per run, cells per
// second and the share outside fitting. The quick cell test of speed mode is timed alone
// too: on pictures that are mostly not white it can cost more than the fitting it saves.
#include <benchmark/benchmark.h>

#include <wx/image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/cell_fitting.h"
#include "engine/conversion_run.h"
#include "engine/image_preparation.h"
#include "summary_reporter.h"
#include "support/reference_state.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

unsigned char Clamp(double v)
{
    return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
}

wxImage MakePicture()
{
    wxImage picture(kWidth, kHeight, false);
    unsigned char* data = picture.GetData();
    const auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return;
        unsigned char* p = data + (static_cast<size_t>(y) * kWidth + x) * 3;
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };

    // Background: a sky that lightens to white at the top, a slow wavy landscape below.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double r, g, b;
            if (y < kHeight / 3) {
                const double t = static_cast<double>(y) / (kHeight / 3.0);
                r = 300 - 90 * t;
                g = 300 - 70 * t;
                b = 320 - 40 * t;
            } else {
                const double wave = std::sin(x / 310.0) * std::cos(y / 270.0) + 0.5 * std::sin((x + y) / 900.0);
                r = 140 + 80 * wave;
                g = 150 + 70 * wave;
                b = 120 + 60 * wave;
            }
            put(x, y, Clamp(r), Clamp(g), Clamp(b));
        }
    }

    // Filled discs and rings of several greys.
    std::mt19937 rng(7);
    for (int i = 0; i < 40; ++i) {
        const int cx = static_cast<int>(rng() % kWidth);
        const int cy = static_cast<int>(rng() % kHeight);
        const int radius = 30 + static_cast<int>(rng() % 220);
        const int grey = static_cast<int>(rng() % 200);
        const bool ring = i % 3 == 0;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d <= radius && (!ring || d > radius - 18))
                    put(x, y, Clamp(grey), Clamp(grey + 10), Clamp(grey + 20));
            }
    }

    // A white page with lines of letter-like strokes (3 pixels thick, 28 pixels high).
    const int pageLeft = 2300, pageTop = 300, pageRight = 3800, pageBottom = 1500;
    for (int y = pageTop; y < pageBottom; ++y)
        for (int x = pageLeft; x < pageRight; ++x)
            put(x, y, 255, 255, 255);
    for (int line = pageTop + 30; line + 28 < pageBottom - 20; line += 46) {
        for (int x0 = pageLeft + 40; x0 + 18 < pageRight - 40; x0 += 22) {
            const unsigned shape = rng();
            if (shape % 9 == 0)
                continue;  // a space between words
            for (int t = 0; t < 28; ++t)
                for (int k = 0; k < 3; ++k) {
                    if (shape & 1)
                        put(x0 + k, line + t, 20, 20, 20);  // left stem
                    if (shape & 2)
                        put(x0 + 14 + k, line + t, 20, 20, 20);  // right stem
                    if ((shape & 4) && t < 17)
                        put(x0 + t, line + k, 20, 20, 20);  // top bar
                    if ((shape & 8) && t < 17)
                        put(x0 + t, line + 13 + k, 20, 20, 20);  // middle bar
                    if (shape & 16)
                        put(x0 + t * 16 / 28 + k, line + t, 20, 20, 20);  // diagonal
                }
        }
    }

    // A dark rectangle (solid cells in speed mode) and a photo-like noisy patch.
    for (int y = 1800; y < 2300; ++y)
        for (int x = 200; x < 1100; ++x)
            put(x, y, 10, 12, 15);
    std::normal_distribution<double> noise(0.0, 35.0);
    for (int y = 2000; y < 2900; ++y)
        for (int x = 1400; x < 2600; ++x) {
            const double base = 128 + 100 * std::sin(x / 60.0) * std::sin(y / 45.0);
            const unsigned char v = Clamp(base + noise(rng));
            put(x, y, v, v, v);
        }
    return picture;
}

const wxImage& Picture()
{
    static const wxImage picture = MakePicture();
    return picture;
}

class BenchHost : public ConversionHost {
public:
    explicit BenchHost(bool speed) : m_speed(speed) {}
    bool SpeedMode() const override { return m_speed; }
    bool ShowPreview() const override { return false; }
    bool BlockMode() const override { return false; }
    bool SplitLines() const override { return false; }
    long SplitMaximum() const override { return 1501; }
    void ReportLineTooLong(const wxString&, const wxString&) override {}
    void OnTick(const ConversionProgress&) override { ++ticks; }

    int ticks = 0;

private:
    bool m_speed;
};

ConversionOptions Options()
{
    ConversionOptions options;
    options.border = true;
    options.blur = false;
    options.gridWidth = 180;
    options.gridHeight = 180;
    return options;
}

// The cells of the grid over the working image, and those that a run fits.
struct Grid {
    wxImage working;
    size_t stride = 0;
    size_t cells = 0;
    std::vector<const unsigned char*> fitted[2];  // [speed mode]
    size_t solid = 0;
    size_t blank = 0;

    Grid()
    {
        working = PrepareWorkingImage(Picture(), true, false);
        FlattenTransparency(working);
        stride = static_cast<size_t>(working.GetWidth()) * 3;
        const CellSteps steps = ComputeCellSteps(180, 180);
        for (int y = 0; y < working.GetHeight(); y += steps.vertical)
            for (int x = 0; x < working.GetWidth(); x += steps.horizontal) {
                ++cells;
                if (x + kCellSize > working.GetWidth() || y + kCellSize > working.GetHeight())
                    continue;
                const unsigned char* topLeft = working.GetData() + y * stride + static_cast<size_t>(x) * 3;
                fitted[0].push_back(topLeft);
                const int kind = ClassifyCellPixels(topLeft, stride, kCellSize, kCellSize);
                if (kind == kCellMixed)
                    fitted[1].push_back(topLeft);
                solid += kind == kCellSolid;
                blank += kind == kCellBlank;
            }
    }
};

const Grid& TheGrid()
{
    static const Grid grid;
    return grid;
}

void BM_Conversion(benchmark::State& state)
{
    const bool speed = state.range(0) != 0;
    const Grid& grid = TheGrid();
    ResetReferenceState();
    BenchHost host(speed);
    for (auto _ : state) {
        RunConversion(Picture(), Options(), host, referenceState);
        benchmark::DoNotOptimize(referenceState.outputText);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cells"] = static_cast<double>(grid.cells);
    state.counters["fitted"] = static_cast<double>(grid.fitted[speed].size());
    state.counters["cells_per_s"] = benchmark::Counter(static_cast<double>(grid.cells) * runs, benchmark::Counter::kIsRate);
    state.counters["chars"] = referenceState.charCount;
    state.counters["marks"] = referenceState.markCount;
    state.counters["ticks"] = host.ticks / runs;
}
BENCHMARK(BM_Conversion)->ArgName("speed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// FitCellPixels over the cells that one run fits, nothing else.
void BM_FittingAlone(benchmark::State& state)
{
    const bool speed = state.range(0) != 0;
    const Grid& grid = TheGrid();
    const std::vector<const unsigned char*>& cells = grid.fitted[speed];
    wchar_t text[kMaxCellTextLength];
    for (auto _ : state) {
        for (const unsigned char* topLeft : cells) {
            FitCellPixels(topLeft, grid.stride, L'.', 20, true, text);
            benchmark::DoNotOptimize(text);
        }
    }
    state.counters["fitted"] = static_cast<double>(cells.size());
    state.counters["cells_per_s"] =
        benchmark::Counter(static_cast<double>(cells.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FittingAlone)->ArgName("speed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The quick cell test of speed mode over every whole cell, nothing else.
void BM_ClassifyAlone(benchmark::State& state)
{
    const Grid& grid = TheGrid();
    const std::vector<const unsigned char*>& cells = grid.fitted[0];
    for (auto _ : state) {
        int kinds = 0;
        for (const unsigned char* topLeft : cells)
            kinds += ClassifyCellPixels(topLeft, grid.stride, kCellSize, kCellSize);
        benchmark::DoNotOptimize(kinds);
    }
    state.counters["cells_per_s"] =
        benchmark::Counter(static_cast<double>(cells.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassifyAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// What a run with the border on does to the picture before its first cell: the border is
// left virtual and the picture read in place, so only transparency is flattened.
void BM_PrepareWorkingImage(benchmark::State& state)
{
    for (auto _ : state) {
        WorkingPicture working = ChooseWorkingPicture(Picture(), true, false);
        FlattenTransparency(working.image);
        benchmark::DoNotOptimize(working.image.GetData());
    }
}
BENCHMARK(BM_PrepareWorkingImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps each benchmark's time for the summary, which is given in processor time (what the
// run costs, even while other programs share the machine) and in real time.
class ConversionSummary : public SummaryReporter {
public:
    void Keep(const std::string& name, const Run& run) override
    {
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        times_[name] = {run.GetAdjustedCPUTime() / unit, run.GetAdjustedRealTime() / unit};
    }

    void PrintSummary() const override
    {
        const Grid& grid = TheGrid();
        std::printf("\nPicture %d x %d, border on: %zu cells (%zu whole; %zu blank, %zu solid in speed mode)\n",
                    kWidth, kHeight, grid.cells, grid.fitted[0].size(), grid.blank, grid.solid);
        for (int real = 0; real < 2; ++real) {
            std::printf("%s time:\n", real ? "Real" : "Processor");
            const double prepare = Seconds("BM_PrepareWorkingImage", real);
            for (int speed = 0; speed < 2; ++speed) {
                const double run = Seconds("BM_Conversion/speed:" + std::to_string(speed), real);
                const double fit = Seconds("BM_FittingAlone/speed:" + std::to_string(speed), real);
                if (run <= 0 || fit <= 0)
                    continue;
                std::printf("  speed mode %-3s: %.3f s per run, %.2f M cells/s; fitting alone %.3f s (%zu cells);"
                            " outside fitting %.0f%% of the run (preparation %.0f%%)\n",
                            speed ? "on" : "off", run, static_cast<double>(grid.cells) / run / 1e6, fit,
                            grid.fitted[speed].size(), 100.0 * (run - fit) / run, 100.0 * prepare / run);
            }
            const double classify = Seconds("BM_ClassifyAlone", real);
            if (classify > 0)
                std::printf("  quick cell test alone over the %zu whole cells: %.3f s\n", grid.fitted[0].size(),
                            classify);
        }
    }

private:
    double Seconds(const std::string& name, int real) const
    {
        const auto found = times_.find(name);
        return found == times_.end() ? 0.0 : found->second[real];
    }

    std::map<std::string, std::array<double, 2>> times_;  // processor, real seconds
};

} // namespace

int main(int argc, char** argv)
{
    ConversionSummary reporter;
    return RunBenchmarksWithSummary(argc, argv, reporter);
}
