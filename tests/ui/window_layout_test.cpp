// The real window at any size: the picture fitted to the image pane and fitted again when
// the pane changes, the settings panel reachable by scrolling in a small window, the art
// bar whole, and every control at least as large as GTK needs to draw it.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/art_bar.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"

namespace {

using krevo_test::FrameTest;

// The controls of `parent`, those of the groups (panels) among its children in their place.
std::vector<wxWindow*> ControlsOf(wxWindow* parent)
{
    std::vector<wxWindow*> controls;
    for (wxWindow* child : parent->GetChildren()) {
        if (wxDynamicCast(child, wxPanel)) {
            for (wxWindow* inner : ControlsOf(child))
                controls.push_back(inner);
        } else {
            controls.push_back(child);
        }
    }
    return controls;
}

// Where `control` stands in `ancestor`'s client area.
wxRect RectIn(const wxWindow* ancestor, const wxWindow* control)
{
    return wxRect(ancestor->ScreenToClient(control->GetScreenPosition()), control->GetSize());
}

class WindowLayoutTest : public FrameTest {
protected:
    void Open(const wxImage& picture)
    {
        nextPath = pictures.WritePng("picture.png", picture);
        ClickAndWaitForRun(frame->ButtonNew);
        ASSERT_TRUE(frame->Picture().IsOk());
    }

    // Resizes the window and lets the docking manager and the panes settle.
    void ResizeClient(const wxSize& size)
    {
        frame->SetClientSize(size);
        krevo_test::PumpEventsFor(300);
    }

    wxImage Shown() const { return frame->StaticBitmapView->GetBitmap().ConvertToImage(); }
    wxSize Pane() const { return frame->PanelImage->GetClientSize(); }

    // The shown picture fills the pane on one side, is no larger on the other, keeps the
    // picture's proportions (to a pixel of rounding) and stands in the pane's middle.
    void ExpectFittedAndCentred(const wxSize& picture)
    {
        const wxSize pane = Pane();
        const wxRect shown = frame->StaticBitmapView->GetRect();
        SCOPED_TRACE(testing::Message() << "pane " << pane.x << "x" << pane.y << ", shown " << shown.width << "x"
                                        << shown.height);
        EXPECT_EQ(frame->StaticBitmapView->GetBitmap().GetSize(), shown.GetSize());
        EXPECT_TRUE(shown.width == pane.x || shown.height == pane.y);
        EXPECT_LE(shown.width, pane.x);
        EXPECT_LE(shown.height, pane.y);
        // width / height == picture.x / picture.y, to within the rounding of one side.
        const double aspect = static_cast<double>(picture.x) / picture.y;
        EXPECT_NEAR(shown.width, shown.height * aspect, aspect + 1);
        EXPECT_LE(std::abs(shown.x - (pane.x - shown.width) / 2), 1);
        EXPECT_LE(std::abs(shown.y - (pane.y - shown.height) / 2), 1);
    }

    // The four quarters of HalvesPicture, as shown: dark, light / light, dark.
    void ExpectQuartersOfHalvesPicture()
    {
        const wxImage shown = Shown();
        const int w = shown.GetWidth();
        const int h = shown.GetHeight();
        EXPECT_LT(shown.GetRed(w / 4, h / 4), 60);
        EXPECT_GT(shown.GetRed(3 * w / 4, h / 4), 200);
        EXPECT_GT(shown.GetRed(w / 4, 3 * h / 4), 200);
        EXPECT_LT(shown.GetRed(3 * w / 4, 3 * h / 4), 60);
    }
};

// The whole of a picture larger than the pane is shown, not a corner of it.
TEST_F(WindowLayoutTest, LargePictureIsShownWholeAndFittedAgainWhenThePaneChanges)
{
    const wxSize picture(2400, 600);
    ASSERT_NO_FATAL_FAILURE(Open(krevo_test::HalvesPicture(picture.x, picture.y)));
    {
        SCOPED_TRACE("as opened");
        ExpectFittedAndCentred(picture);
        ExpectQuartersOfHalvesPicture();
    }
    const wxSize client = frame->GetClientSize();
    const struct {
        const char* name;
        wxSize client;
    } sizes[] = {
        {"wider_and_higher", client + wxSize(300, 200)},
        {"narrower", client - wxSize(100, 0)},
        {"as_at_first", client},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        const wxSize before = Pane();
        ResizeClient(size.client);
        ASSERT_NE(Pane(), before) << "the pane kept its size";
        ExpectFittedAndCentred(picture);
        ExpectQuartersOfHalvesPicture();
    }
}

// A picture much smaller than the pane is enlarged by a whole factor, every pixel a sharp
// square block.
TEST_F(WindowLayoutTest, SmallPictureIsEnlargedByAWholeFactorWithSharpPixels)
{
    wxImage icon(12, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x)
            icon.SetRGB(x, y, static_cast<unsigned char>(x * 20), static_cast<unsigned char>(y * 40), (x + y) % 2 ? 255 : 0);
    }
    ASSERT_NO_FATAL_FAILURE(Open(icon));
    const wxImage shown = Shown();
    const wxSize pane = Pane();
    ASSERT_EQ(shown.GetWidth() % 12, 0);
    const int zoom = shown.GetWidth() / 12;
    EXPECT_GE(zoom, 2);
    EXPECT_LE(zoom, 8);
    EXPECT_EQ(shown.GetSize(), wxSize(12 * zoom, 6 * zoom));
    EXPECT_LE(shown.GetWidth(), pane.x);
    EXPECT_LE(shown.GetHeight(), pane.y);
    // The largest whole factor that fits, or 8.
    EXPECT_TRUE(zoom == 8 || 12 * (zoom + 1) > pane.x || 6 * (zoom + 1) > pane.y) << zoom;
    for (int y = 0; y < shown.GetHeight(); ++y) {
        for (int x = 0; x < shown.GetWidth(); ++x) {
            ASSERT_EQ(shown.GetRed(x, y), icon.GetRed(x / zoom, y / zoom)) << x << "," << y;
            ASSERT_EQ(shown.GetGreen(x, y), icon.GetGreen(x / zoom, y / zoom)) << x << "," << y;
            ASSERT_EQ(shown.GetBlue(x, y), icon.GetBlue(x / zoom, y / zoom)) << x << "," << y;
        }
    }
    EXPECT_LE(std::abs(frame->StaticBitmapView->GetPosition().x - (pane.x - shown.GetWidth()) / 2), 1);
}

// Asked for a window smaller than its minimum, the window keeps a size at which the
// centre panes have room, the art bar shows all of its controls, and each control of the
// settings panel can be scrolled into view. The minimum fits a screen of 800 x 600.
TEST_F(WindowLayoutTest, SmallWindowKeepsEveryControlReachable)
{
    const wxSize minimum = frame->GetMinClientSize();
    EXPECT_LE(minimum.x, 790);
    EXPECT_LE(minimum.y, 520);
    ASSERT_NO_FATAL_FAILURE(Open(krevo_test::MixedPicture(400, 300)));
    ResizeClient(wxSize(300, 200));
    const wxSize client = frame->GetClientSize();
    EXPECT_GE(client.x, minimum.x);
    EXPECT_GE(client.y, minimum.y);

    const wxRect image = frame->PanelImage->GetRect();
    const wxRect preview = frame->Browser->GetRect();
    ArtBar& bar = frame->Art();
    const wxRect art = bar.GetRect();
    const wxRect settings = frame->Panel1->GetRect();
    const wxRect buttons = frame->Button->GetRect();
    EXPECT_GE(image.height, 60);
    EXPECT_GE(preview.height, 60);
    EXPECT_GE(image.width, 250);
    EXPECT_GT(art.y, preview.GetBottom());
    EXPECT_LT(art.GetBottom(), buttons.y);
    EXPECT_LT(art.GetRight(), settings.x);
    EXPECT_LE(buttons.GetBottom(), client.y);
    // Every control of the art bar whole inside the bar, none squeezed below its height.
    for (wxWindow* control : bar.GetChildren()) {
        SCOPED_TRACE(control->GetName().utf8_string());
        if (!control->IsShown())
            continue;
        EXPECT_TRUE(wxRect(bar.GetClientSize()).Contains(control->GetRect()));
        EXPECT_GE(control->GetSize().y, control->GetBestSize().y);
    }

    // The settings panel is lower than its controls and scrolls to each of them.
    auto* panel = static_cast<wxScrolledWindow*>(frame->Panel1);
    const wxSize visible = panel->GetClientSize();
    ASSERT_LT(visible.y, panel->GetVirtualSize().y);
    EXPECT_GE(visible.x, panel->GetVirtualSize().x) << "the panel is cut off on the right";
    int stepX = 0;
    int stepY = 0;
    panel->GetScrollPixelsPerUnit(&stepX, &stepY);
    ASSERT_GT(stepY, 0);
    for (wxWindow* control : ControlsOf(panel)) {
        SCOPED_TRACE(control->GetName().utf8_string());
        // The control's place in the panel's whole area, wherever the panel is scrolled.
        const wxPoint inArea = panel->CalcUnscrolledPosition(RectIn(panel, control).GetPosition());
        panel->Scroll(0, std::max(0, inArea.y + control->GetSize().y - visible.y + stepY) / stepY);
        krevo_test::PumpEventsFor(20);
        EXPECT_TRUE(wxRect(visible).Contains(RectIn(panel, control))) << RectIn(panel, control).y;
    }
    panel->Scroll(0, 0);
}

// GTK draws a check box, a radio button, a spin control (with its two buttons), a choice or
// a button no smaller than its best size, and complains on every layout when it is given
// less. Every such control of the panel and the art bar has its room, and no control's
// text runs past the settings panel's right edge.
TEST_F(WindowLayoutTest, ControlsHaveTheRoomGtkNeedsAndTextStaysInThePanel)
{
    // After a run, so that the count of characters is shown too.
    ASSERT_NO_FATAL_FAILURE(Open(krevo_test::MixedPicture(800, 600)));
    ASSERT_FALSE(PaneControl<wxStaticText>("ID_STATICTEXTCHARACTERS")->GetLabel().empty());
    for (wxWindow* parent : {static_cast<wxWindow*>(frame->Panel1), static_cast<wxWindow*>(&frame->Art())}) {
        for (wxWindow* control : ControlsOf(parent)) {
            SCOPED_TRACE(control->GetName().utf8_string());
            if (!control->IsShown())
                continue;
            if (wxDynamicCast(control, wxCheckBox) || wxDynamicCast(control, wxRadioButton) ||
                wxDynamicCast(control, wxSpinCtrl) || wxDynamicCast(control, wxChoice) ||
                wxDynamicCast(control, wxButton)) {
                EXPECT_GE(control->GetSize().x, control->GetBestSize().x);
                EXPECT_GE(control->GetSize().y, control->GetBestSize().y);
            }
        }
    }
    // The split count does not cover its option's label (with its colon).
    EXPECT_FALSE(frame->SpinCtrlSplit->GetRect().Intersects(frame->CheckBoxSplit->GetRect()));

    const int panelWidth = frame->Panel1->GetClientSize().x;
    for (wxWindow* control : ControlsOf(frame->Panel1)) {
        SCOPED_TRACE(control->GetName().utf8_string());
        EXPECT_LE(RectIn(frame->Panel1, control).GetRight(), panelWidth - 1);
    }
    // The count keeps to one line, however large.
    const wxStaticText* count = PaneControl<wxStaticText>("ID_STATICTEXTCHARACTERS");
    EXPECT_GE(count->GetSize().x, count->GetTextExtent(count->GetLabel()).x);
    EXPECT_GE(count->GetSize().x, count->GetTextExtent("999,999,999 characters with the marks").x);
}

} // namespace
