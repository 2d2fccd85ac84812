// The image pane's fitting of the picture: the size it is shown at, the pixels it is shown
// with, and where it stands in the pane.
#include <cstdlib>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "ui/view_fit.h"

namespace {

TEST(FittedViewSize, ScalesLargePicturesDownAndEnlargesSmallOnesByWholeFactors)
{
    const struct {
        const char* name;
        wxSize picture;
        wxSize pane;
        wxSize shown;
    } cases[] = {
        {"wide_picture_takes_the_panes_width", {2000, 1000}, {500, 400}, {500, 250}},
        {"high_picture_takes_the_panes_height", {1000, 2000}, {500, 400}, {200, 400}},
        {"only_too_wide_rounds_the_height", {600, 100}, {500, 400}, {500, 83}},
        {"only_too_high_rounds_the_width", {100, 600}, {500, 400}, {67, 400}},
        {"one_side_a_pixel_too_long", {501, 400}, {500, 400}, {500, 399}},
        {"thin_line_keeps_a_pixel", {5000, 1}, {500, 400}, {500, 1}},
        {"exact_fit_stays", {500, 400}, {500, 400}, {500, 400}},
        {"more_than_half_the_pane_stays", {300, 250}, {500, 400}, {300, 250}},
        {"three_times_fits", {120, 60}, {400, 200}, {360, 180}},
        {"the_narrower_room_decides", {100, 10}, {450, 400}, {400, 40}},
        {"icon_stops_at_eight_times", {16, 16}, {500, 400}, {128, 128}},
        {"no_room_leaves_the_size", {300, 200}, {0, 0}, {300, 200}},
        {"negative_room_leaves_the_size", {300, 200}, {-5, 100}, {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FittedViewSize(c.picture, c.pane), c.shown);
    }
}

TEST(FitToPane, EnlargedPixelsStaySharp)
{
    // Four distinct colours, each shown as a block of the zoom's size with no blending.
    wxImage picture(2, 2);
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    for (int i = 0; i < 4; ++i)
        picture.SetRGB(i % 2, i / 2, colours[i][0], colours[i][1], colours[i][2]);
    const wxImage shown = FitToPane(picture, wxSize(100, 11));
    ASSERT_EQ(shown.GetSize(), wxSize(10, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const unsigned char* colour = colours[(y / 5) * 2 + x / 5];
            EXPECT_EQ(shown.GetRed(x, y), colour[0]) << x << "," << y;
            EXPECT_EQ(shown.GetGreen(x, y), colour[1]) << x << "," << y;
            EXPECT_EQ(shown.GetBlue(x, y), colour[2]) << x << "," << y;
        }
    }
}

TEST(FitToPane, ReducedPicturesAverageTheirPixels)
{
    // Black and white columns one pixel wide: a reduction that picks pixels would show all
    // black or all white (or stripes); averaging shows an even grey.
    wxImage stripes(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const unsigned char grey = x % 2 ? 255 : 0;
            stripes.SetRGB(x, y, grey, grey, grey);
        }
    }
    const wxImage shown = FitToPane(stripes, wxSize(16, 16));
    ASSERT_EQ(shown.GetSize(), wxSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            EXPECT_NEAR(shown.GetRed(x, y), 127, 2) << x << "," << y;
    }

    // Large areas keep their place: the left half black, the right half white.
    wxImage halves(400, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 400; ++x) {
            const unsigned char grey = x < 200 ? 0 : 255;
            halves.SetRGB(x, y, grey, grey, grey);
        }
    }
    const wxImage half = FitToPane(halves, wxSize(100, 100));
    ASSERT_EQ(half.GetSize(), wxSize(100, 25));
    EXPECT_EQ(half.GetRed(10, 12), 0);
    EXPECT_EQ(half.GetRed(90, 12), 255);
}

TEST(FitToPane, PictureThatIsNotOkIsReturnedAsItIs)
{
    EXPECT_FALSE(FitToPane(wxImage(), wxSize(100, 100)).IsOk());
}

TEST(CentredViewPosition, CentresAndKeepsTheTopLeftOfWhatIsLarger)
{
    EXPECT_EQ(CentredViewPosition(wxSize(100, 50), wxSize(300, 250)), wxPoint(100, 100));
    EXPECT_EQ(CentredViewPosition(wxSize(101, 50), wxSize(300, 251)), wxPoint(99, 100));
    EXPECT_EQ(CentredViewPosition(wxSize(300, 250), wxSize(300, 250)), wxPoint(0, 0));
    EXPECT_EQ(CentredViewPosition(wxSize(400, 50), wxSize(300, 250)), wxPoint(0, 100));
}

} // namespace
