// Rows fitted on several threads: the same text, counts, reports and document as the
// cell-by-cell walk, on many pictures and settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <wx/image.h>

#include "support/recorded_run.h"

namespace {

// Pictures of several kinds: noise of a given density, a gradient with rings, and the
// same with an alpha channel.
wxImage MakePicture(int kind, int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    wxImage image(width, height, false);
    unsigned char* p = image.GetData();
    // The density is seed % 7 in sixths: for example, seed 10 gives 3 / 6 = 0.5. It runs from 0,
    // where kind 0 comes out all white, to 1, where it comes out all black.
    const double density = (seed % 7) / 6.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            unsigned char v;
            if (kind == 0) {
                // Kind 0 draws one number per pixel, so the same seed always gives the same noise.
                v = std::uniform_real_distribution<double>(0, 1)(rng) < density ? 0 : 255;
            } else {
                const int dx = x - width / 2, dy = y - height / 2;
                // Rings come from the squared distance to the centre, divided by the width and
                // taken mod 3. With width 64, dx 10 and dy 0 that is 100 / 64 = 1, so ring 1 and
                // the gradient. Ring 0 is white.
                const int ring = (dx * dx + dy * dy) / std::max(1, width) % 3;
                // The gradient runs from 0 at the left column to 255 at the right. max(1, ...)
                // keeps a one-pixel-wide picture from dividing by zero.
                v = ring == 0 ? 255 : static_cast<unsigned char>((x * 255) / std::max(1, width - 1));
            }
            p[0] = v;
            // Only kind 1 sets green to 255 on every fifth column, so its pixels there are not
            // grey.
            p[1] = kind == 1 && (x % 5 == 0) ? 255 : v;
            p[2] = v;
        }
    }
    // Kind 2 is the ring picture with alpha added. About one pixel in four gets an alpha from 0 to
    // 254; the rest stay opaque.
    if (kind == 2) {
        image.InitAlpha();
        unsigned char* a = image.GetAlpha();
        for (int i = 0; i < width * height; ++i)
            a[i] = static_cast<unsigned char>(rng() % 4 == 0 ? rng() % 255 : 255);
    }
    return image;
}

TEST(ParallelRows, SameResultAsTheCellByCellWalk)
{
    // A fixed seed makes every picture and setting repeat from run to run.
    std::mt19937 rng(20261212);
    const wchar_t fills[] = {L'.', L'\u00A0', L'-', L','};
    const int sizes[][2] = {{1, 1}, {19, 19}, {20, 20}, {21, 45}, {64, 33}, {130, 97}, {257, 120}};
    int cases = 0;
    int cancelledRuns = 0;
    for (const auto& size : sizes) {
        for (int kind = 0; kind < 3; ++kind) {
            for (int variant = 0; variant < 6; ++variant) {
                const wxImage picture = MakePicture(kind, size[0], size[1], rng());
                RunSetup s;
                s.speed = rng() % 2 == 0;
                s.block = rng() % 3 == 0;
                s.border = rng() % 4 != 0;
                s.blur = rng() % 5 == 0;
                s.split = rng() % 3 == 0;
                // Without splitting, the maximum is set to 1501.
                s.maximum = s.split ? static_cast<long>(rng() % 400) : 1501;
                s.width = 90 + static_cast<int>(rng() % 91);
                s.height = 90 + static_cast<int>(rng() % 91);
                s.threshold = 20 + static_cast<int>(rng() % 11);
                s.fill = fills[rng() % 4];
                s.reading = static_cast<PictureReading>(rng() % 3);
                s.detail = static_cast<int>(rng() % 101);
                s.percent = rng() % 2 == 0 ? kAutomaticThreshold : static_cast<int>(rng() % 101);
                s.invert = rng() % 3 == 0;
                s.threads = 1;
                // The one-thread run is the baseline. Only the thread count changes before each
                // rerun.
                const RunResult one = RunRecorded(picture, s);
                for (int threads : {2, 3, 8}) {
                    SCOPED_TRACE(testing::Message() << "size " << size[0] << "x" << size[1] << " kind " << kind
                                                    << " variant " << variant << " threads " << threads);
                    s.threads = threads;
                    ExpectSameRun(RunRecorded(picture, s), one);
                }
                cancelledRuns += one.cancelled ? 1 : 0;
                ++cases;
            }
        }
    }
    // The random settings must reach the line-length error in some runs and not in others.
    EXPECT_GT(cancelledRuns, 0);
    EXPECT_LT(cancelledRuns, cases);
}

TEST(ParallelRows, LargePictureInEveryReading)
{
    // One large ring picture serves all three readings and both speed settings.
    const wxImage picture = MakePicture(1, 1200, 900, 7);
    for (const PictureReading reading :
         {PictureReading::AsDrawn, PictureReading::Photo, PictureReading::BlackAndWhite}) {
      for (bool speed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "reading " << static_cast<int>(reading) << " speed " << speed);
        RunSetup s;
        s.speed = speed;
        s.reading = reading;
        const RunResult one = RunRecorded(picture, s);
        s.threads = 4;
        const RunResult many = RunRecorded(picture, s);
        EXPECT_EQ(many.text, one.text);
        EXPECT_EQ(many.marks, one.marks);
        EXPECT_EQ(many.chars, one.chars);
        EXPECT_EQ(many.tally.cells, one.tally.cells);
        EXPECT_EQ(many.tally.solidCells, one.tally.solidCells);
        // The text must be long, so two equal results cannot be two empty ones.
        EXPECT_GT(one.text.length(), 10000u);
      }
    }
}

} // namespace
