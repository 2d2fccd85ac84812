// The crop rectangle's drag on the pane's view, and the crop carried between the view,
// the picture and its scaled copy.
#include <gtest/gtest.h>

#include "ui/crop_drag.h"
#include "ui/crop_overlay.h"
#include "ui/picture_framing.h"

namespace {

const wxSize kImage(200, 100);
// The crop that the edge, corner and move cases start from, with its top left at 50,20 and a size
// of 100 x 60.
const wxRect kCrop(50, 20, 100, 60); // right edge at 150, bottom at 80

// One press and release on a pane that shows `crop`, and the rectangle the drag should end with.
struct DragCase {
    const char* name;
    wxRect crop;
    wxPoint press;
    wxPoint release;
    wxRect result;
};

// An empty crop starts a new rectangle that is clamped to the image. In "new, past the image", the
// release at 400,-20 is held at x 200 and y 0, which gives 150,0,50,50. In "left edge", only the
// left side follows the pointer: 150-30 gives a width of 120, and the release y is ignored. In
// "inside stops at the edges", the move of +200,-100 stops at x 200-100=100 and y 0.
const DragCase kDragCases[] = {
    {"new rectangle", wxRect(), wxPoint(10, 10), wxPoint(40, 30), wxRect(10, 10, 30, 20)},
    {"new, drawn up and left", wxRect(), wxPoint(40, 30), wxPoint(10, 10), wxRect(10, 10, 30, 20)},
    {"new, past the image", wxRect(), wxPoint(150, 50), wxPoint(400, -20), wxRect(150, 0, 50, 50)},
    {"new, outside the one shown", kCrop, wxPoint(5, 5), wxPoint(30, 15), wxRect(5, 5, 25, 10)},
    {"left edge", kCrop, wxPoint(52, 50), wxPoint(30, 10), wxRect(30, 20, 120, 60)},
    {"right edge past the image", kCrop, wxPoint(148, 40), wxPoint(260, 40), wxRect(50, 20, 150, 60)},
    {"bottom edge", kCrop, wxPoint(100, 83), wxPoint(0, 95), wxRect(50, 20, 100, 75)},
    {"top left corner", kCrop, wxPoint(47, 18), wxPoint(60, 30), wxRect(60, 30, 90, 50)},
    {"bottom right corner past the top left", kCrop, wxPoint(150, 80), wxPoint(40, 10), wxRect(40, 10, 10, 10)},
    {"inside moves it", kCrop, wxPoint(100, 50), wxPoint(110, 45), wxRect(60, 15, 100, 60)},
    {"inside stops at the edges", kCrop, wxPoint(100, 50), wxPoint(300, -50), wxRect(100, 0, 100, 60)},
};

TEST(CropDrag, MovesWhatWasPressed)
{
    for (const DragCase& c : kDragCases) {
        SCOPED_TRACE(c.name);
        // The drag keeps the crop and the press it was built with, so At can be asked about any
        // release and gives its answer without changing the drag.
        const CropDrag drag(c.crop, c.press, kImage);
        EXPECT_EQ(drag.At(c.release), c.result);
        // Each release in the table is far enough from its press that it does not count as a
        // click.
        EXPECT_FALSE(drag.IsClick(c.release));
    }
}

TEST(CropDrag, APressWithoutADragIsAClick)
{
    const CropDrag fresh(wxRect(), wxPoint(20, 20), kImage);
    // A release 1 pixel across but 20 down still counts as a click, while 5 pixels across does
    // not.
    EXPECT_TRUE(fresh.IsClick(wxPoint(21, 40)));
    EXPECT_FALSE(fresh.IsClick(wxPoint(25, 40)));
    // A handle or the inside pressed and let go where it was leaves the rectangle as it was.
    const CropDrag inside(kCrop, wxPoint(100, 50), kImage);
    // Letting go where the press was gives back the crop unchanged.
    EXPECT_EQ(inside.At(wxPoint(100, 50)), kCrop);
}

TEST(CropDrag, ThePointerShowsWhatAPressWouldMove)
{
    // With no crop, or outside the crop, a press starts a new rectangle, so the cross cursor
    // shows.
    EXPECT_EQ(CropCursorAt(wxRect(), wxPoint(10, 10)), wxCURSOR_CROSS);
    EXPECT_EQ(CropCursorAt(kCrop, wxPoint(10, 10)), wxCURSOR_CROSS);
    EXPECT_EQ(CropCursorAt(kCrop, wxPoint(100, 50)), wxCURSOR_SIZING);
    EXPECT_EQ(CropCursorAt(kCrop, wxPoint(50, 50)), wxCURSOR_SIZEWE);
    EXPECT_EQ(CropCursorAt(kCrop, wxPoint(100, 80)), wxCURSOR_SIZENS);
    // The point 150,20 is the top right corner, which takes the diagonal cursor for NE-SW.
    EXPECT_EQ(CropCursorAt(kCrop, wxPoint(150, 20)), wxCURSOR_SIZENESW);
    EXPECT_EQ(CropCursorAt(kCrop, wxPoint(150, 80)), wxCURSOR_SIZENWSE);
}

// A picture of 1000 x 500 shown on a view of 200 x 100 (or 100 x 200 turned).
TEST(PictureFraming, TheCropGoesToTheViewAndBack)
{
    const wxSize picture(1000, 500);
    for (int turns = 0; turns < 4; ++turns) {
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << "turns " << turns << " mirror " << mirror);
            PictureFrame frame;
            frame.quarterTurns = turns;
            frame.mirror = mirror;
            frame.crop = wxRect(100, 50, 400, 250);
            // The view is 1/5 of the picture, and it swaps width and height on odd turns.
            const wxSize view = turns % 2 ? wxSize(100, 200) : wxSize(200, 100);
            const wxRect onView = CropOnView(frame, picture, view);
            // The 400 x 250 crop at 1/5 comes to 80 x 50, swapped when the picture is turned a
            // quarter.
            EXPECT_EQ(onView.GetSize(), turns % 2 ? wxSize(50, 80) : wxSize(80, 50));
            EXPECT_EQ(CropFromView(onView, frame, picture, view), frame.crop);
            EXPECT_EQ(ShownRect(frame.crop, picture, frame),
                      wxRect(onView.x * 5, onView.y * 5, onView.width * 5, onView.height * 5));
        }
    }
    PictureFrame none;
    EXPECT_TRUE(CropOnView(none, picture, wxSize(200, 100)).IsEmpty());
    // A rectangle starting at x 300 lies wholly outside the 200-wide view, so it maps to an empty
    // crop.
    EXPECT_TRUE(CropFromView(wxRect(300, 0, 10, 10), none, picture, wxSize(200, 100)).IsEmpty());
}

TEST(PictureFraming, TheCopysCropCoversThePixelsTheCropTouches)
{
    PictureFrame frame;
    frame.crop = wxRect(3, 5, 10, 2); // columns 3..12, rows 5..6 of 100 x 100
    frame.quarterTurns = 1;
    const PictureFrame onCopy = FrameOnCopy(frame, wxSize(100, 100), wxSize(10, 10));
    // On the 10 x 10 copy, one pixel covers 10: columns 3..12 fall in copy columns 0..1 and rows
    // 5..6 fall in row 0, which gives 0,0,2,1.
    EXPECT_EQ(onCopy.crop, wxRect(0, 0, 2, 1));
    EXPECT_EQ(onCopy.quarterTurns, 1);
    // A copy the same size as the picture keeps the frame as it is.
    EXPECT_EQ(FrameOnCopy(frame, wxSize(100, 100), wxSize(100, 100)), frame);
}

TEST(CropOverlay, DimsOutsideAndOutlinesTheCrop)
{
    wxImage view(40, 30);
    view.SetRGB(wxRect(0, 0, 40, 30), 200, 200, 200);
    EXPECT_EQ(WithCropShown(view, wxRect()).GetData(), view.GetData());
    const wxImage shown = WithCropShown(view, wxRect(10, 10, 20, 15));
    // A pixel outside the crop is dimmed from 200 to 120.
    EXPECT_EQ(shown.GetRed(2, 2), 120);
    EXPECT_EQ(shown.GetRed(20, 17), 200);
    // The top edge runs over x 10..29, so 20 is its middle.
    EXPECT_EQ(shown.GetRed(20, 10), 255) << "a handle in the middle of the top edge";
    EXPECT_EQ(shown.GetRed(15, 10), 0) << "the outline";
    EXPECT_EQ(shown.GetRed(15, 11), 255) << "its white inner line";
    EXPECT_EQ(view.GetRed(2, 2), 200) << "the view itself is left alone";
}

} // namespace
