// Cropping, turning and mirroring in the real window: a rectangle dragged with the mouse
// on the image pane crops the art and the estimate, Esc clears it, the Picture menu's
// keys turn and mirror the picture, and a new picture starts whole.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "engine/convert_picture.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/image_pane.h"
#include "ui/krevo_frame.h"
#include "ui/panel_model.h"
#include "ui/run_controller.h"

namespace {

using krevo_test::FrameTest;

// Dark shapes on white, heavier on the left and at the top: each turn and mirror of it, and
// each part, makes other art.
wxImage Lopsided()
{
    wxImage image = krevo_test::MixedPicture(480, 300);
    image.SetRGB(wxRect(20, 20, 120, 60), 0, 0, 0);
    return image;
}

class CropWindowTest : public FrameTest {
protected:
    void Open(const wxImage& picture)
    {
        nextPath = pictures.WritePng(wxString::Format("picture%d.png", ++m_opened), picture);
        ClickAndWaitForRun(frame->ButtonNew);
        ASSERT_TRUE(frame->Picture().IsOk());
    }

    // The art the engine makes of `picture` with the panel's settings and no frame.
    wxString ArtOf(const wxImage& picture) const
    {
        RunSettings settings = frame->PanelSettings();
        settings.frame = PictureFrame();
        RunObserver quiet;
        return ConvertPicture(picture, settings, 1, quiet).text;
    }
    wxString EstimateOf(const wxImage& picture) const
    {
        RunSettings settings = frame->PanelSettings();
        settings.frame = PictureFrame();
        return EstimateText(picture, settings);
    }
    wxString Estimate() const { return frame->StaticTextLabel->GetLabel(); }
    const PictureFrame& Frame() const { return frame->Image().Frame(); }

    // Real mouse presses: from `from` to `to`, in the pixels of the picture shown.
    void Drag(const wxPoint& from, const wxPoint& to)
    {
        const wxPoint origin = frame->StaticBitmapView->GetScreenPosition();
        const wxPoint middle = (from + to) / 2;
        const std::string drag = wxString::Format(
            "xdotool mousemove %d %d mousedown 1 sleep 0.1 mousemove %d %d sleep 0.1 mousemove %d %d sleep 0.1 "
            "mouseup 1", origin.x + from.x, origin.y + from.y, origin.x + middle.x, origin.y + middle.y,
            origin.x + to.x, origin.y + to.y).utf8_string();
        ASSERT_EQ(std::system(drag.c_str()), 0) << drag;
    }

    // Lets the window take what was pressed until `done`, then waits for the run it starts.
    void Follow(const std::function<bool()>& done)
    {
        ASSERT_TRUE(PumpRunEvents(done, 10000));
        ASSERT_TRUE(WaitForRun());
        EXPECT_FALSE(frame->Runs().IsConverting());
    }

private:
    int m_opened = 0;
};

TEST_F(CropWindowTest, ADraggedRectangleCropsTheArtAndTheEstimateAndEscClearsIt)
{
    const wxImage picture = Lopsided();
    Open(picture);
    const wxString wholeEstimate = Estimate();
    EXPECT_EQ(wholeEstimate, EstimateOf(picture));
    EXPECT_EQ(conversionSettings.outputText, ArtOf(picture));
    const wxImage before = frame->StaticBitmapView->GetBitmap().ConvertToImage();
    const wxSize shown = before.GetSize();
    ASSERT_GT(shown.x, 100);

    // A fifth of the way in to seven tenths across, a quarter down to four fifths down.
    Drag(wxPoint(shown.x / 5, shown.y / 4), wxPoint(shown.x * 7 / 10, shown.y * 4 / 5));
    Follow([&] { return !Frame().crop.IsEmpty(); });
    const wxRect crop = Frame().crop;
    SCOPED_TRACE(testing::Message() << crop.x << "," << crop.y << " " << crop.width << "x" << crop.height);
    // Where the mouse went, in the picture's pixels, give or take a pixel of the view.
    const double scale = static_cast<double>(picture.GetWidth()) / shown.x;
    EXPECT_NEAR(crop.x, 96, 2 * scale);
    EXPECT_NEAR(crop.y, 75, 2 * scale);
    EXPECT_NEAR(crop.GetRight() + 1, 336, 2 * scale);
    EXPECT_NEAR(crop.GetBottom() + 1, 240, 2 * scale);
    const wxImage part = picture.GetSubImage(crop);
    EXPECT_EQ(conversionSettings.outputText, ArtOf(part));
    EXPECT_EQ(Estimate(), EstimateOf(part));
    EXPECT_NE(Estimate(), wholeEstimate);
    // Outside the rectangle the picture is dimmed; well inside it, it is as it was.
    const wxImage after = frame->StaticBitmapView->GetBitmap().ConvertToImage();
    EXPECT_EQ(after.GetRed(shown.x - 3, 3), (before.GetRed(shown.x - 3, 3) + 40) / 2);
    EXPECT_EQ(after.GetRed(shown.x / 2, shown.y / 2), before.GetRed(shown.x / 2, shown.y / 2));

    // The inside moves the rectangle whole: it stops at the picture's edge.
    const wxRect onView = frame->Image().ShownCrop();
    Drag(onView.GetPosition() + wxPoint(onView.width / 2, onView.height / 2),
         wxPoint(shown.x + 50, onView.y + onView.height / 2));
    Follow([&] { return Frame().crop.x != crop.x; });
    EXPECT_EQ(Frame().crop.GetRight(), picture.GetWidth() - 1);
    EXPECT_NEAR(Frame().crop.width, crop.width, 2 * scale);
    EXPECT_EQ(conversionSettings.outputText, ArtOf(picture.GetSubImage(Frame().crop)));

    PressKeys("Escape");
    Follow([&] { return Frame().crop.IsEmpty(); });
    EXPECT_EQ(Estimate(), wholeEstimate);
    EXPECT_EQ(conversionSettings.outputText, ArtOf(picture));
}

TEST_F(CropWindowTest, TurningAndMirroringSwapTheEstimateAndTheArtFollows)
{
    const wxImage picture = Lopsided();
    Open(picture);
    const wxString wholeEstimate = Estimate();

    PressKeys("ctrl+r");
    Follow([&] { return Frame().quarterTurns == 1; });
    const wxImage turned = picture.Rotate90(true);
    EXPECT_EQ(Estimate(), EstimateOf(turned));
    EXPECT_NE(Estimate(), wholeEstimate);
    EXPECT_EQ(conversionSettings.outputText, ArtOf(turned));
    // The pane shows the picture turned: taller than wide.
    const wxSize shown = frame->StaticBitmapView->GetBitmap().GetSize();
    EXPECT_GT(shown.y, shown.x);

    PressKeys("ctrl+m");
    Follow([&] { return Frame().mirror; });
    const wxImage mirrored = turned.Mirror(true);
    EXPECT_EQ(conversionSettings.outputText, ArtOf(mirrored));

    // Turning left turns what is shown, mirrored as it is.
    PressKeys("ctrl+shift+r");
    Follow([&] { return Frame().quarterTurns != 1; });
    EXPECT_EQ(conversionSettings.outputText, ArtOf(mirrored.Rotate90(false)));
    EXPECT_EQ(Estimate(), EstimateOf(mirrored.Rotate90(false)));

    // A rectangle dragged on the turned and mirrored picture crops the part under it.
    const wxSize view = frame->StaticBitmapView->GetBitmap().GetSize();
    Drag(wxPoint(2, 2), wxPoint(view.x / 2, view.y / 2));
    Follow([&] { return !Frame().crop.IsEmpty(); });
    // The picture is shown turned half round and mirrored: the top left of the view is the
    // picture's bottom left. Within a pixel of the view or two.
    const double scale = static_cast<double>(picture.GetWidth()) / view.x;
    EXPECT_NEAR(Frame().crop.x, 2 * scale, 2 * scale);
    EXPECT_NEAR(Frame().crop.GetBottom() + 1, picture.GetHeight() - 2 * scale, 2 * scale);
    EXPECT_NEAR(Frame().crop.width, picture.GetWidth() / 2 - 2 * scale, 2 * scale);
    EXPECT_NEAR(Frame().crop.height, picture.GetHeight() / 2 - 2 * scale, 2 * scale);
    const wxImage framedByHand = picture.GetSubImage(Frame().crop).Rotate180().Mirror(true);
    EXPECT_EQ(conversionSettings.outputText, ArtOf(framedByHand));

    // A new picture is converted whole, as it stands.
    Open(picture.Mirror(false));
    EXPECT_TRUE(Frame().IsNone());
    EXPECT_TRUE(frame->PanelSettings().frame.IsNone());
    EXPECT_EQ(conversionSettings.outputText, ArtOf(picture.Mirror(false)));
}

} // namespace
