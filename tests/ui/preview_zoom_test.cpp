// The preview's zoom: its steps, and the keys of the real window (pressed on the keyboard)
// that zoom the page in the web view without touching the art.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/main_menu.h"
#include "ui/picture_group.h"
#include "ui/preview_zoom.h"
#include "ui/preview_zoom_control.h"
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
        {0.25, 0.33, 0.2},
        {0.1, 0.15, 0.1},
        {4.0, 4.0, 3.0},
        // Between two steps: to the step above, or the one below.
        {1.05, 1.1, 1.0},
        {0.05, 0.1, 0.1},
        {0.23, 0.25, 0.2},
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

TEST(PreviewZoomFit, ShowsTheWholePageNeverLargerThanItsOwnSize)
{
    const struct {
        double pageWidth, pageHeight;
        int paneWidth, paneHeight;
        double zoom;
    } cases[] = {
        {2000, 500, 500, 400, 0.25},  // the width decides
        {400, 1600, 600, 400, 0.25},  // the height decides
        {100, 50, 800, 600, 1.0},     // a small page stays at its own size
        {40000, 300, 800, 600, 0.1},  // no smaller than the first step
        {0, 300, 800, 600, 1.0},      // nothing measured
        {300, 300, 0, 600, 1.0},      // no pane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageWidth << "x" << c.pageHeight << " in " << c.paneWidth << "x"
                                        << c.paneHeight);
        EXPECT_DOUBLE_EQ(FitZoom(c.pageWidth, c.pageHeight, c.paneWidth, c.paneHeight), c.zoom);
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

// Large art is fitted whole in the pane by default, the zoom is shown, a zoom key leaves the
// fit, and View > Fit to Pane comes back to it.
TEST_F(PreviewZoomTest, LargeArtIsFittedToThePaneUntilAZoomIsChosen)
{
    ASSERT_NE(View(), nullptr);
    const auto zoomText = [this] { return PaneControl<wxStaticText>("ID_STATICTEXTZOOM")->GetLabel(); };
    // The drawing of the art (Photo's art is drawn in its font) within the view.
    const auto drawingShownWhole = [this] {
        wxString answer;
        View()->RunScript("(function(){var i=document.images[0];if(!i)return 'none';var r=i.getBoundingClientRect();"
                          "return (r.right<=window.innerWidth+1&&r.bottom<=window.innerHeight+1)?'yes':'no';})()",
                          &answer);
        return answer;
    };
    // Small art stays at its own size.
    nextPath = pictures.WritePng("small.png", krevo_test::MixedPicture(120, 60));
    ASSERT_NO_FATAL_FAILURE(Calculate());
    EXPECT_TRUE(krevo_test::PumpEventsUntil([&] { return zoomText() == "Fit: 100%"; }, 5000))
        << zoomText().utf8_string();

    // Art much wider than the pane is shown whole (a photo's, drawn in its font).
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    ASSERT_TRUE(WaitForRun());
    frame->OpenAndConvert(pictures.WritePng("wide.png", krevo_test::MixedPicture(1200, 400)));
    ASSERT_TRUE(WaitForRun());
    EXPECT_TRUE(krevo_test::PumpEventsUntil([&] { return Zoom() < 0.9 && drawingShownWhole() == "yes"; }, 10000))
        << Zoom() << " " << zoomText().utf8_string();
    // Fitted to the drawing: it reaches across the view one way or the other (the transparent
    // text over it may be laid out wider, and must not make the drawing smaller).
    wxString fills;
    View()->RunScript("(function(){var r=document.images[0].getBoundingClientRect();"
                      "return (r.right>=0.85*window.innerWidth||r.bottom>=0.85*window.innerHeight)?'yes':'no';})()",
                      &fills);
    EXPECT_EQ(fills, "yes") << Zoom();
    const double fitted = Zoom();
    EXPECT_EQ(zoomText(), wxString::Format("Fit: %d%%", static_cast<int>(std::lround(fitted * 100))));

    // A zoom key leaves the fit; a new art keeps the zoom chosen.
    frame->Button->SetFocus();
    EXPECT_TRUE(ZoomAfter("ctrl+0", 1.0));
    EXPECT_EQ(zoomText(), "Zoom: 100%");
    EXPECT_EQ(drawingShownWhole(), "no");
    EXPECT_FALSE(frame->Zoom().Fitting());

    // View > Fit to Pane fits again.
    wxCommandEvent fit(wxEVT_MENU, kFitMenuId);
    frame->GetEventHandler()->ProcessEvent(fit);
    EXPECT_TRUE(krevo_test::PumpEventsUntil([&] { return std::fabs(Zoom() - fitted) < 0.02; }, 5000)) << Zoom();
    EXPECT_TRUE(frame->Zoom().Fitting());
}

} // namespace
