// Cell fitting per cell: the pixel kernel (both builds), FitCell on cut cell images, and
// the literal reading of the algorithm, on the cells of a generated picture with
// gradients, shapes, stripes and speckles. Each iteration fits one cell, so the time
// shown is per cell. After the runs the speed-ups over the literal reading are printed.
#include <benchmark/benchmark.h>

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/cell_fitting.h"
#include "engine/fit_cell_image.h"
#include "engine/literal_fit_cell.h"
#include "summary_reporter.h"
#include "support/reference_state.h"

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

void Put(wxImage& image, int x, int y, int grey)
{
    const auto value = static_cast<unsigned char>(std::clamp(grey, 0, 255));
    image.SetRGB(x, y, value, value, value);
}

wxImage MakePicture()
{
    wxImage picture(kPictureWidth, kPictureHeight, false);
    picture.SetRGB(wxRect(0, 0, kPictureWidth, kPictureHeight), 255, 255, 255);
    std::mt19937 rng(42);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            // Top third: a gradient from black that turns white before the right edge.
            if (y < kPictureHeight / 3) {
                Put(picture, x, y, x * 255 / (kPictureWidth * 3 / 4));
            }
            // Middle: diagonal stripes of mid grey on the left, a soft ring on the right.
            else if (y < 2 * kPictureHeight / 3) {
                if (x < kPictureWidth / 2 && (x + y) % 24 < 9) {
                    Put(picture, x, y, 90);
                }
                const double dx = x - 0.75 * kPictureWidth;
                const double dy = y - 0.5 * kPictureHeight;
                const double ring = std::abs(std::sqrt(dx * dx + dy * dy) - 60.0);
                if (ring < 14.0) {
                    Put(picture, x, y, static_cast<int>(ring * 20.0));
                }
            }
            // Bottom: filled discs on sparse speckles.
            else {
                if (rng() % 10 == 0) {
                    Put(picture, x, y, static_cast<int>(rng() % 200));
                }
                const int cx = (x / 80) * 80 + 40;
                const int cy = 2 * kPictureHeight / 3 + 80;
                const int r = 10 + (x / 80) * 4;
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
                    Put(picture, x, y, 30 * (x / 80));
                }
            }
        }
    }
    return picture;
}

struct Cells {
    wxImage picture = MakePicture();
    std::vector<wxImage> images;
    std::vector<const unsigned char*> topLefts;
    size_t stride = static_cast<size_t>(kPictureWidth) * 3;
    double darkShare = 0;

    Cells()
    {
        size_t dark = 0;
        for (int top = 0; top + kCellSize <= kPictureHeight; top += kCellSize) {
            for (int left = 0; left + kCellSize <= kPictureWidth; left += kCellSize) {
                images.push_back(picture.GetSubImage(wxRect(left, top, kCellSize, kCellSize)));
                topLefts.push_back(picture.GetData() + top * stride + left * 3);
            }
        }
        const unsigned char* p = picture.GetData();
        for (int i = 0; i < kPictureWidth * kPictureHeight; ++i, p += 3) {
            dark += p[0] != 255 && p[1] != 255 && p[2] != 255;
        }
        darkShare = static_cast<double>(dark) / (kPictureWidth * kPictureHeight);
    }
};

const Cells& TheCells()
{
    static const Cells cells;
    return cells;
}

void Describe(benchmark::State& state, const Cells& cells, double marks, size_t fitted)
{
    state.counters["dark_share"] = cells.darkShare;
    state.counters["marks_per_cell"] = marks / static_cast<double>(fitted);
    state.counters["cells"] = static_cast<double>(cells.images.size());
}

// One fit of the pixel kernel per iteration, cycling through the cells.
template <size_t (*Fit)(const unsigned char*, size_t, wchar_t, int, bool, wchar_t*)>
void FitPixels(benchmark::State& state)
{
    const Cells& cells = TheCells();
    wchar_t text[kMaxCellTextLength];
    size_t index = 0;
    double marks = 0;
    size_t fitted = 0;
    for (auto _ : state) {
        const size_t length = Fit(cells.topLefts[index], cells.stride, L'.', 20, true, text);
        benchmark::DoNotOptimize(text);
        marks += static_cast<double>(length - 1);
        ++fitted;
        index = index + 1 == cells.topLefts.size() ? 0 : index + 1;
    }
    Describe(state, cells, marks, fitted);
}

void BM_FitCellPixels(benchmark::State& state)
{
    FitPixels<FitCellPixels>(state);
}
BENCHMARK(BM_FitCellPixels);

void BM_FitCellPixelsPortable(benchmark::State& state)
{
    FitPixels<FitCellPixelsPortable>(state);
}
BENCHMARK(BM_FitCellPixelsPortable);

// One wxImage-based fit per iteration, cycling through the cells.
template <wxString (*Fit)(wxImage)>
void FitImages(benchmark::State& state)
{
    const Cells& cells = TheCells();
    ResetReferenceState();
    size_t index = 0;
    size_t fitted = 0;
    for (auto _ : state) {
        wxString text = Fit(cells.images[index]);
        benchmark::DoNotOptimize(text);
        ++fitted;
        index = index + 1 == cells.images.size() ? 0 : index + 1;
    }
    Describe(state, cells, referenceState.markCount, fitted);
}

void BM_FitCell(benchmark::State& state)
{
    FitImages<FitCell>(state);
}
BENCHMARK(BM_FitCell);

void BM_LiteralFitCell(benchmark::State& state)
{
    FitImages<LiteralFitCell>(state);
}
BENCHMARK(BM_LiteralFitCell)->MinTime(2.0);

// Keeps each benchmark's processor time per cell for the summary (less disturbed than
// wall time when other work shares the machine).
class CellSummary : public SummaryReporter {
public:
    void Keep(const std::string& name, const Run& run) override
    {
        nsPerCell_[name] = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond)
                           / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    void PrintSummary() const override
    {
        const auto literal = nsPerCell_.find("BM_LiteralFitCell");
        std::printf("\nCPU ns per cell:\n");
        for (const auto& [name, ns] : nsPerCell_) {
            std::printf("  %-26s %10.1f", name.c_str(), ns);
            if (literal != nsPerCell_.end() && name != literal->first) {
                std::printf("   %8.0fx faster than the literal reading", literal->second / ns);
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> nsPerCell_;
};

} // namespace

int main(int argc, char** argv)
{
    CellSummary reporter;
    return RunBenchmarksWithSummary(argc, argv, reporter);
}
