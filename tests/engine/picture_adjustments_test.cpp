// Brightness, contrast, gamma and auto levels on small grey pictures, and what a run makes
// of an adjusted picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/picture_adjustments.h"
#include "engine/reading_preview.h"

namespace {

// A horizontal ramp of greys from `first` to `last`, one level a column, four rows high.
wxImage GreyRamp(int first, int last)
{
    const int width = last - first + 1;
    wxImage image(width, 4, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<unsigned char>(first + x);
            image.SetRGB(x, y, v, v, v);
        }
    return image;
}

struct GreyStats {
    double mean = 0;
    double spread = 0; // standard deviation
    int darkest = 255;
    int lightest = 0;
};

// Of the red channel (the pictures here are grey and stay grey).
GreyStats StatsOf(const wxImage& image)
{
    GreyStats stats;
    const int count = image.GetWidth() * image.GetHeight();
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < count; ++i) {
        const int v = image.GetData()[3 * i];
        sum += v;
        squares += static_cast<double>(v) * v;
        stats.darkest = std::min(stats.darkest, v);
        stats.lightest = std::max(stats.lightest, v);
    }
    stats.mean = sum / count;
    stats.spread = std::sqrt(std::max(0.0, squares / count - stats.mean * stats.mean));
    return stats;
}

PictureAdjustments Brightness(int b) { PictureAdjustments a; a.brightness = b; return a; }
PictureAdjustments Contrast(int c) { PictureAdjustments a; a.contrast = c; return a; }
PictureAdjustments Gamma(double g) { PictureAdjustments a; a.gamma = g; return a; }
PictureAdjustments AutoLevels() { PictureAdjustments a; a.autoLevels = true; return a; }

} // namespace

// The ramp 64..191 has mean 127.5 and leaves room on both sides, so a shift of 20 % of the
// range (51 levels) moves it without clipping.
TEST(PictureAdjustments, EachAdjustmentMovesTheGreyRampAsItSays)
{
    const GreyStats before = StatsOf(GreyRamp(64, 191));
    const struct Case {
        const char* name;
        PictureAdjustments adjustments;
        std::function<void(const GreyStats& after)> expect;
    } cases[] = {
        {"brightness up moves the mean up, the spread stays",
         Brightness(20),
         [&](const GreyStats& a) {
             EXPECT_NEAR(a.mean, before.mean + 51, 1.0);
             EXPECT_NEAR(a.spread, before.spread, 1.0);
         }},
        {"brightness down moves the mean down, the spread stays",
         Brightness(-20),
         [&](const GreyStats& a) {
             EXPECT_NEAR(a.mean, before.mean - 51, 1.0);
             EXPECT_NEAR(a.spread, before.spread, 1.0);
         }},
        {"full brightness is white", Brightness(100),
         [&](const GreyStats& a) { EXPECT_EQ(a.darkest, 255); }},
        {"contrast up widens the spread about the same mean",
         Contrast(50),
         [&](const GreyStats& a) {
             EXPECT_GT(a.spread, before.spread * 1.5);
             EXPECT_NEAR(a.mean, before.mean, 1.5);
         }},
        {"contrast down narrows the spread about the same mean",
         Contrast(-50),
         [&](const GreyStats& a) {
             EXPECT_LT(a.spread, before.spread * 0.6);
             EXPECT_GT(a.spread, 0.0);
             EXPECT_NEAR(a.mean, before.mean, 1.5);
         }},
        {"least contrast is flat mid-grey", Contrast(-100),
         [&](const GreyStats& a) {
             EXPECT_EQ(a.darkest, 128);
             EXPECT_EQ(a.lightest, 128);
         }},
        {"most contrast splits at mid-grey", Contrast(100),
         [&](const GreyStats& a) {
             EXPECT_EQ(a.darkest, 0);
             EXPECT_EQ(a.lightest, 255);
             EXPECT_NEAR(a.mean, 127.5, 1.0);
         }},
        {"gamma above 1 lifts the mid-tones", Gamma(2.0),
         [&](const GreyStats& a) { EXPECT_GT(a.mean, before.mean + 30); }},
        {"gamma below 1 deepens them", Gamma(0.5),
         [&](const GreyStats& a) { EXPECT_LT(a.mean, before.mean - 30); }},
        {"auto levels stretches the ends to black and white",
         AutoLevels(),
         [&](const GreyStats& a) {
             EXPECT_EQ(a.darkest, 0);
             EXPECT_EQ(a.lightest, 255);
             EXPECT_NEAR(a.mean, before.mean, 2.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage ramp = GreyRamp(64, 191);
        AdjustPicture(ramp, c.adjustments);
        const GreyStats after = StatsOf(ramp);
        c.expect(after);
        // Every adjustment keeps the order of the levels and the greys grey.
        for (int x = 1; x < ramp.GetWidth(); ++x) {
            ASSERT_LE(ramp.GetRed(x - 1, 0), ramp.GetRed(x, 0)) << "x " << x;
            ASSERT_EQ(ramp.GetRed(x, 2), ramp.GetBlue(x, 2));
            ASSERT_EQ(ramp.GetRed(x, 2), ramp.GetGreen(x, 2));
        }
    }
}

TEST(PictureAdjustments, NoneLeavesThePictureAndItsPixelDataAlone)
{
    const wxImage original = GreyRamp(0, 255);
    wxImage picture = original;
    AdjustPicture(picture, PictureAdjustments());
    EXPECT_FALSE(PictureAdjustments().IsSet());
    // Still the same pixel data, not a copy.
    EXPECT_EQ(picture.GetData(), original.GetData());

    // An image sharing the adjusted one's data keeps its pixels.
    AdjustPicture(picture, Brightness(-10));
    EXPECT_NE(picture.GetData(), original.GetData());
    EXPECT_EQ(original.GetRed(200, 0), 200);
    EXPECT_LT(picture.GetRed(200, 0), 200);
}

// Gamma moves the mid-tones, never the ends: black stays black and white white.
TEST(PictureAdjustments, GammaKeepsBlackAndWhite)
{
    for (const double gamma : {kGammaMinimum, 0.5, 2.0, kGammaMaximum}) {
        SCOPED_TRACE(gamma);
        const AdjustmentTable table = AdjustmentTableFor(Gamma(gamma), LevelEnds());
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[255], 255);
        EXPECT_EQ(table[128] > 128, gamma > 1.0);
    }
    // Set but neutral: every level stays.
    const AdjustmentTable same = AdjustmentTableFor(AutoLevels(), LevelEnds());
    for (int level = 0; level < 256; ++level)
        ASSERT_EQ(same[static_cast<size_t>(level)], level);
}

TEST(PictureAdjustments, LevelEndsLeaveOutStrayPixelsAndTheTransparentGround)
{
    // 300 pixels of 100..199 (three each), one black and one white stray: each end keeps
    // out up to 1 % (3 pixels), so the strays do not count.
    wxImage strays(302, 1, false);
    for (int x = 0; x < 300; ++x) {
        const auto v = static_cast<unsigned char>(100 + x / 3);
        strays.SetRGB(x, 0, v, v, v);
    }
    strays.SetRGB(300, 0, 0, 0, 0);
    strays.SetRGB(301, 0, 255, 255, 255);
    const LevelEnds ends = MeasureLevelEnds(strays);
    EXPECT_EQ(ends.low, 100);
    EXPECT_EQ(ends.high, 199);

    // A transparent black ground is not the picture's: left out.
    wxImage logo = GreyRamp(80, 180);
    logo.InitAlpha();
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 4; ++y) {
            logo.SetRGB(x, y, 0, 0, 0);
            logo.SetAlpha(x, y, 0);
        }
    EXPECT_EQ(MeasureLevelEnds(logo).low, 110);

    // One grey: nothing to stretch, the picture stays.
    wxImage flat = GreyRamp(90, 90);
    AdjustPicture(flat, AutoLevels());
    EXPECT_EQ(flat.GetRed(0, 0), 90);
}

TEST(PictureAdjustments, GammaStepsCoverTheRangeAndComeBack)
{
    EXPECT_DOUBLE_EQ(GammaForStep(kGammaStepRange.minimum), kGammaMinimum);
    EXPECT_DOUBLE_EQ(GammaForStep(0), 1.0);
    EXPECT_DOUBLE_EQ(GammaForStep(kGammaStepRange.maximum), kGammaMaximum);
    for (long step = kGammaStepRange.minimum; step <= kGammaStepRange.maximum; ++step)
        ASSERT_EQ(StepForGamma(GammaForStep(static_cast<int>(step))), step);
    EXPECT_EQ(StepForGamma(100.0), kGammaStepRange.maximum);
}

// The image pane's reading goes through the same adjustment as a run.
TEST(PictureAdjustments, ReadingPreviewShowsTheAdjustedPicture)
{
    const wxImage ramp = GreyRamp(64, 191);
    PictureSettings settings;
    settings.adjustments = Brightness(20);
    wxImage expected = ramp.Copy();
    AdjustPicture(expected, settings.adjustments);
    const wxImage shown = ReadingPreview(ramp, settings);
    ASSERT_EQ(shown.GetSize(), ramp.GetSize());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown.GetData()), 3 * shown.GetWidth() * 4),
              std::string(reinterpret_cast<const char*>(expected.GetData()), 3 * expected.GetWidth() * 4));
    // Without an adjustment, as drawn shows the picture itself.
    EXPECT_EQ(ReadingPreview(ramp, PictureSettings()).GetData(), ramp.GetData());
    // Black and white picks its automatic threshold from the adjusted picture.
    EXPECT_LT(AutomaticThresholdPercent(ramp, Brightness(-30)), AutomaticThresholdPercent(ramp));
}

// ---------------------------------------------------------------------------------------
// What a run makes of an adjusted picture

namespace {

// Soft diagonal shading with a darker disc: every grey from light to dark.
wxImage Shaded(int width, int height)
{
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const int dy = y - height / 2;
            int v = 60 + 150 * (x + y) / (width + height);
            if (dx * dx + dy * dy < width * height / 10)
                v -= 50;
            image.SetRGB(x, y, static_cast<unsigned char>(v), static_cast<unsigned char>(v), static_cast<unsigned char>(v));
        }
    return image;
}

ConversionResult Convert(const wxImage& picture, const RunSettings& settings)
{
    RunObserver quiet;
    return ConvertPicture(picture, settings, 1, quiet);
}

} // namespace

TEST(PictureAdjustmentsRun, PhotoArtFollowsTheAdjustment)
{
    const wxImage picture = Shaded(120, 80);
    RunSettings settings;
    settings.reading = PictureReading::Photo;
    const ConversionResult plain = Convert(picture, settings);
    // Set and then back to none: the same art, byte for byte.
    settings.adjustments = Brightness(30);
    settings.adjustments = PictureAdjustments();
    EXPECT_EQ(Convert(picture, settings).text, plain.text);

    settings.adjustments = Brightness(30);
    const ConversionResult lighter = Convert(picture, settings);
    settings.adjustments = Gamma(0.5);
    const ConversionResult deeper = Convert(picture, settings);
    EXPECT_NE(lighter.text, plain.text);
    EXPECT_LT(lighter.markCount, plain.markCount);
    EXPECT_GT(deeper.markCount, plain.markCount);
}

// The run adjusts the picture itself, as AdjustPicture does, before the white border and the
// transparent ground join it: those stay white, whatever the reading, border and blur.
TEST(PictureAdjustmentsRun, AdjustsThePictureBeforeItsBorderAndGround)
{
    wxImage logo = Shaded(90, 60);
    logo.InitAlpha();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 20; ++x)
            logo.SetAlpha(x, y, 0);
    const PictureAdjustments adjustments[] = {Brightness(-40), Contrast(60), AutoLevels()};
    const PictureReading readings[] = {PictureReading::AsDrawn, PictureReading::Photo,
                                       PictureReading::BlackAndWhite};
    for (const PictureAdjustments& adjustment : adjustments)
        for (const PictureReading reading : readings)
            for (const bool blur : {false, true}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(reading)) + (blur ? " blurred" : ""));
                RunSettings settings;
                settings.reading = reading;
                settings.blur = blur;
                wxImage adjusted = logo.Copy();
                AdjustPicture(adjusted, adjustment);
                const std::string expected = Convert(adjusted, settings).text.utf8_string();
                settings.adjustments = adjustment;
                EXPECT_EQ(Convert(logo, settings).text.utf8_string(), expected);
            }

    // Darkened, a wholly transparent picture is still a blank page as drawn.
    wxImage clear(60, 40, true);
    clear.InitAlpha();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            clear.SetAlpha(x, y, 0);
    RunSettings settings;
    settings.adjustments = Brightness(-50);
    EXPECT_EQ(Convert(clear, settings).markCount, 0);
}
