// The preview's zoom: its steps, and the keys of the real window (pressed on the keyboard)
// that zoom the page in the web view without touching the art.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/webview.h>

#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/preview_zoom.h"
#include "ui/run_controller.h"

namespace {

using krevo_test::FrameTest;

TEST(PreviewZoomSteps, GoToTheNextStepAndStopAtTheEnds)
{
    const struct {
        double zoom;
        double in;
        double out;
    } cases[] = {
        {1.0, 1.1, 0.9},
        {0.25, 0.33, 0.25},
        {4.0, 4.0, 3.0},
        // Between two steps: to the step above, or the one below.
        {1.05, 1.1, 1.0},
        {0.1, 0.25, 0.25},
        {9.0, 4.0, 4.0},
        // A step read back with a little rounding counts as the step.
        {1.0999, 1.25, 1.0},
        {0.9001, 1.0, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_DOUBLE_EQ(ZoomedIn(c.zoom), c.in);
        EXPECT_DOUBLE_EQ(ZoomedOut(c.zoom), c.out);
    }
}

TEST(PreviewZoomSteps, WalkEveryStepUpAndDown)
{
    std::vector<double> up = {ZoomedOut(0.0)};
    while (ZoomedIn(up.back()) != up.back())
        up.push_back(ZoomedIn(up.back()));
    EXPECT_EQ(up, std::vector<double>(std::begin(kPreviewZoomSteps), std::end(kPreviewZoomSteps)));
    std::vector<double> down = {ZoomedIn(100.0)};
    while (ZoomedOut(down.back()) != down.back())
        down.push_back(ZoomedOut(down.back()));
    EXPECT_EQ(down, std::vector<double>(std::rbegin(kPreviewZoomSteps), std::rend(kPreviewZoomSteps)));
}

class PreviewZoomTest : public FrameTest {
protected:
    wxWebView* View() const { return Preview() ? Preview()->GetWebView() : nullptr; }

    // The web view's own zoom.
    double Zoom() const { return View()->GetZoomFactor(); }

    // Presses `keys` and waits until the view's zoom is `expected`.
    ::testing::AssertionResult ZoomAfter(const std::string& keys, double expected)
    {
        PressKeys(keys);
        if (::testing::Test::HasFatalFailure())
            return ::testing::AssertionFailure() << "the keys could not be pressed";
        krevo_test::PumpEventsUntil([&] { return std::fabs(Zoom() - expected) < 0.01; }, 5000);
        if (std::fabs(Zoom() - expected) >= 0.01)
            return ::testing::AssertionFailure() << keys << " left the zoom at " << Zoom();
        return ::testing::AssertionSuccess();
    }

    // The page's width in CSS pixels: the view's width divided by its zoom.
    double PageWidth() const
    {
        wxString width;
        if (!View()->RunScript("document.documentElement.clientWidth", &width))
            return -1;
        double value = -1;
        width.ToCDouble(&value);
        return value;
    }

    void Calculate()
    {
        const unsigned long loads = Preview()->GetLoadCount();
        ClickAndWaitForRun(frame->Button);
        ASSERT_FALSE(frame->Runs().IsConverting());
        ASSERT_TRUE(WaitForDocument(loads));
        // The web view may report the load a moment before it gives the page's text.
        ASSERT_TRUE(krevo_test::PumpEventsUntil([this] { return !ShownPageText().empty(); }));
    }
};

TEST_F(PreviewZoomTest, KeysZoomThePageWhereverTheFocusIsAndLeaveTheArtAsMade)
{
    ASSERT_NE(View(), nullptr);
    nextPath = pictures.WritePng("mixed.png", krevo_test::MixedPicture(320, 160));
    ASSERT_NO_FATAL_FAILURE(Calculate());
    const std::string art = frame->ChosenArtText();
    const wxString pageText = ShownPageText();
    ASSERT_FALSE(art.empty());
    ASSERT_NEAR(Zoom(), 1.0, 0.01);
    const double width = PageWidth();
    ASSERT_GT(width, 100);

    // With the focus on the Calculate button: plus in, minus out, 0 back to the page's size;
    // the keypad and the equals key (plus without Shift) alike.
    frame->Button->SetFocus();
    EXPECT_TRUE(ZoomAfter("ctrl+plus", 1.1));
    // The page is laid out in fewer, larger pixels.
    EXPECT_NEAR(PageWidth(), width / 1.1, 2);
    EXPECT_TRUE(ZoomAfter("ctrl+equal", 1.25));
    EXPECT_TRUE(ZoomAfter("ctrl+KP_Add", 1.5));
    EXPECT_TRUE(ZoomAfter("ctrl+0", 1.0));
    EXPECT_NEAR(PageWidth(), width, 2);
    EXPECT_TRUE(ZoomAfter("ctrl+minus", 0.9));
    EXPECT_TRUE(ZoomAfter("ctrl+KP_Subtract", 0.8));
    EXPECT_NEAR(PageWidth(), width / 0.8, 2);

    // With the focus in the preview itself.
    View()->SetFocus();
    krevo_test::PumpEventsFor(100);
    EXPECT_TRUE(ZoomAfter("ctrl+minus", 0.67));
    EXPECT_TRUE(ZoomAfter("ctrl+0", 1.0));
    EXPECT_TRUE(ZoomAfter("ctrl+plus", 1.1));

    // The art copied and shown is the art the run made.
    EXPECT_EQ(frame->ChosenArtText(), art);
    EXPECT_EQ(ShownPageText(), pageText);

    // The next run's document is shown at the zoom chosen.
    ASSERT_NO_FATAL_FAILURE(Calculate());
    EXPECT_NEAR(Zoom(), 1.1, 0.01);
    EXPECT_NEAR(PageWidth(), width / 1.1, 2);
    EXPECT_EQ(frame->ChosenArtText(), art);
}

} // namespace
