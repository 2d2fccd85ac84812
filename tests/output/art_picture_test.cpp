// The art written as a PNG picture: its size, where its ink lies, the band by band drawing
// against the preview's whole drawing, the description chunk and the refusals.
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/font_profile.h"
#include "output/art_drawing.h"
#include "output/art_picture.h"
#include "output/output_test_support.h"
#include "support/png_reading.h"

namespace {

using krevo_test::DecodePng;
using krevo_test::RgbPicture;

std::string Picture(const std::vector<std::string>& lines, const DocumentLook& look,
                    const ArtPictureOptions& options = ArtPictureOptions())
{
    std::ostringstream out;
    const std::string problem = WriteArtPicture(lines, look, options, out);
    EXPECT_EQ(problem, "");
    return out.str();
}

// Pixels in rows [top, bottom) that differ from the ground at the top left corner.
int InkPixels(const RgbPicture& picture, int top, int bottom)
{
    int ink = 0;
    const uint8_t* ground = picture.At(0, 0);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width; ++x)
            ink += std::memcmp(picture.At(x, y), ground, 3) != 0 ? 1 : 0;
    return ink;
}

// An acute accent on a dot, a blank line, four dots: in the page's own font (DejaVu Sans
// 13 px on 15 px lines) for art fitted to no place.
TEST(ArtPicture, SmallArtHasTheGridsSizeAndInkWhereTheMarksAre)
{
    const std::vector<std::string> lines = {".\xCC\x81...", "", "...."};
    for (const DocumentLook& look : {DocumentLook::Light, DocumentLook::Dark.In(FontProfileId::Document)}) {
        SCOPED_TRACE(look.kind);
        const std::string png = Picture(lines, look);
        ASSERT_TRUE(krevo_test::HasPngSignature(png));
        const RgbPicture picture = DecodePng(png);
        ASSERT_GT(picture.width, 0);
        const MeasuredFontProfile& font = MeasuredProfile(FontProfileId::Document);
        const double advance = font.advance[0]; // the dot's
        EXPECT_NEAR(picture.width, 4 * advance + 2 * kDrawingMargin, 1.0);
        EXPECT_EQ(picture.height, 3 * font.lineHeight + 2 * kDrawingMargin);
        EXPECT_EQ(krevo_test::HeaderSize(png).height, static_cast<uint32_t>(picture.height));

        const PageColours colours = ColoursOf(look);
        const uint8_t* corner = picture.At(0, 0);
        EXPECT_EQ(corner[0], colours.ground >> 16);
        EXPECT_EQ(corner[2], colours.ground & 0xFF);
        const int line = font.lineHeight;
        const int top = kDrawingMargin;
        // The accent's ink lies in the top half of the first line, over the first dot only.
        EXPECT_GT(InkPixels(picture, top, top + line / 2), 0);
        EXPECT_EQ(InkPixels(picture, top + line, top + 2 * line), 0) << "the blank line";
        EXPECT_GT(InkPixels(picture, top + 2 * line, top + 3 * line), 0);
        EXPECT_EQ(InkPixels(picture, 0, top), 0) << "the margin above the grid";
        EXPECT_EQ(InkPixels(picture, top + 3 * line, picture.height), 0) << "the margin below it";
    }
}

// Stacks of marks tall enough to reach into the lines beside theirs and past the grid (in
// Noto Sans, Discord's font, which stacks them by its anchors), drawn in bands that cut through lines and stacks: the picture is the preview's
// whole drawing, pixel for pixel.
TEST(ArtPicture, BandsMakeTheSamePictureAsOneWholeDrawing)
{
    std::string up;
    std::string down;
    for (int i = 0; i < 12; ++i) {
        up += "\xCC\x81";   // acute, above
        down += "\xCC\xA3"; // dot below
    }
    const std::vector<std::string> lines = {"." + up + "..", ".." + down + ".", "", "." + up + "." + down,
                                            "...", "." + down, "." + up};
    ASSERT_TRUE(krevo_test::AddPlaceFonts()) << "the fonts are unpacked by the fetch_fonts test (run through ctest)";
    const DocumentLook look = DocumentLook::Dark.In(FontProfileId::Discord);
    const std::optional<DrawnArt> whole = DrawArt(lines, look);
    ASSERT_TRUE(whole);
    const RgbPicture expected = DecodePng(whole->png);
    ASSERT_EQ(expected.width, whole->width);
    // The stacks do reach past the grid and into the lines beside theirs.
    ASSERT_GT(InkPixels(expected, 0, kDrawingMargin), 0);
    ASSERT_GT(InkPixels(expected, expected.height - kDrawingMargin, expected.height), 0);
    for (const int bandRows : {0, 1, 7, 15, 16, 40}) {
        SCOPED_TRACE(bandRows);
        const RgbPicture banded = DecodePng(Picture(lines, look, ArtPictureOptions{"", bandRows}));
        ASSERT_EQ(banded.width, expected.width);
        ASSERT_EQ(banded.height, expected.height);
        for (int y = 0; y < expected.height; ++y)
            ASSERT_EQ(0, std::memcmp(banded.At(0, y), expected.At(0, y), 3 * static_cast<size_t>(expected.width)))
                << "row " << y;
    }
}

TEST(ArtPicture, DescriptionIsATextChunkOnlyWhenGiven)
{
    const std::string description = "A cat \xE2\x80\x94 asleep <on> a \"mat\" & rug";
    const auto described = krevo_test::PngTexts(Picture({".."}, DocumentLook::Light, ArtPictureOptions{description}));
    ASSERT_EQ(described.count("Description"), 1u);
    EXPECT_EQ(described.find("Description")->second, description);
    EXPECT_TRUE(krevo_test::PngTexts(Picture({".."}, DocumentLook::Light)).empty());
}

TEST(ArtPicture, RefusesAPictureTooWideAndASinkThatFails)
{
    const std::vector<std::string> wide = {std::string(10000, '.') + std::string(10000, '-'), "."};
    std::string written;
    const std::string problem = WriteArtPicture(wide, DocumentLook::Light, ArtPictureOptions(),
                                                [&written](const char* data, size_t size) {
                                                    written.append(data, size);
                                                    return true;
                                                });
    EXPECT_NE(problem.find("pixels wide"), std::string::npos) << problem;
    EXPECT_TRUE(written.empty()) << "nothing is written for a picture refused";

    int calls = 0;
    const std::string failed = WriteArtPicture(std::vector<std::string>(50, std::string(100, '.')), DocumentLook::Light,
                                               ArtPictureOptions(), [&calls](const char*, size_t) {
                                                   ++calls;
                                                   return false;
                                               });
    EXPECT_EQ(failed, "the picture could not be written");
    EXPECT_EQ(calls, 1) << "the writing stops at the first refusal";
}

} // namespace
