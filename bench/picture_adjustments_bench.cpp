// Adjusting a 16-megapixel photo-like picture (4000 x 4000) as a run does before reading
// it: the table built from the settings and every colour byte looked up, into new pixel
// data (a run adjusts a picture that shares its data with the one shown) or in place; with
// auto levels, the pass that measures the darkness range first. No adjustment costs nothing.
#include <benchmark/benchmark.h>

#include <wx/image.h>

#include <cmath>
#include <random>

#include "engine/picture_adjustments.h"

namespace {

constexpr int kSide = 4000;

// A dim photo-like picture: slow shading, a darker disc, grain.
const wxImage& Picture()
{
    static const wxImage picture = [] {
        wxImage image(kSide, kSide, false);
        unsigned char* p = image.GetData();
        std::mt19937 rng(7);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x, p += 3) {
                const double dx = x - kSide / 2.0;
                const double dy = y - kSide / 2.0;
                double v = 30 + 90.0 * (x + y) / (2.0 * kSide);
                if (dx * dx + dy * dy < kSide * kSide / 9.0)
                    v -= 20;
                v += static_cast<double>(rng() % 9) - 4;
                p[0] = static_cast<unsigned char>(v);
                p[1] = static_cast<unsigned char>(v * 0.9);
                p[2] = static_cast<unsigned char>(v * 0.8);
            }
        return image;
    }();
    return picture;
}

void Adjust(benchmark::State& state, PictureAdjustments adjustments)
{
    const wxImage& picture = Picture();
    for (auto _ : state) {
        wxImage shared = picture;
        AdjustPicture(shared, adjustments);
        benchmark::DoNotOptimize(shared.GetData());
    }
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kSide) * kSide / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_NoAdjustment(benchmark::State& state)
{
    Adjust(state, PictureAdjustments());
}

void BM_BrightnessContrastGamma(benchmark::State& state)
{
    PictureAdjustments adjustments;
    adjustments.brightness = 10;
    adjustments.contrast = 20;
    adjustments.gamma = 1.8;
    Adjust(state, adjustments);
}

void BM_AutoLevelsAndGamma(benchmark::State& state)
{
    PictureAdjustments adjustments;
    adjustments.autoLevels = true;
    adjustments.gamma = 1.8;
    Adjust(state, adjustments);
}

// A picture of its own (one scaled for Columns or Rows): looked up in place.
void BM_BrightnessContrastGammaInPlace(benchmark::State& state)
{
    PictureAdjustments adjustments;
    adjustments.brightness = 10;
    adjustments.contrast = 20;
    adjustments.gamma = 1.8;
    for (auto _ : state) {
        state.PauseTiming();
        wxImage own = Picture().Copy();
        state.ResumeTiming();
        AdjustPicture(own, adjustments);
        benchmark::DoNotOptimize(own.GetData());
    }
}

// The copy of the pixel data alone, which a run pays for a picture it shares.
void BM_CopyAlone(benchmark::State& state)
{
    const wxImage& picture = Picture();
    for (auto _ : state) {
        wxImage copy = picture.Copy();
        benchmark::DoNotOptimize(copy.GetData());
    }
}

} // namespace

BENCHMARK(BM_NoAdjustment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessContrastGamma)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutoLevelsAndGamma)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrightnessContrastGammaInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
