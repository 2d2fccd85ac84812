// The framed picture: cropped, turned a quarter at a time clockwise and mirrored left-right,
// against the same small picture framed by hand; its size; the mapping of rectangles
// between the picture and what the window shows; turning what is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/image.h>

#include "engine/picture_frame.h"
#include "engine/run_settings.h"

namespace {

// Three by two pixels, each its own letter in red, with its own alpha:
//   a b c
//   d e f
wxImage Letters()
{
    wxImage image(3, 2, false);
    image.InitAlpha();
    const char* letters = "abcdef";
    for (int i = 0; i < 6; ++i) {
        image.SetRGB(i % 3, i / 3, static_cast<unsigned char>(letters[i]), 10, 20);
        image.SetAlpha(i % 3, i / 3, static_cast<unsigned char>(100 + i));
    }
    return image;
}

// The rows of `image` as letters, rows split by '/'; a pixel whose alpha does not belong
// to its letter shows as '?'.
std::string Read(const wxImage& image)
{
    std::string rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        if (y > 0)
            rows += '/';
        for (int x = 0; x < image.GetWidth(); ++x) {
            const char letter = static_cast<char>(image.GetRed(x, y));
            const bool alphaKept = image.HasAlpha() && image.GetAlpha(x, y) == 100 + (letter - 'a');
            rows += alphaKept ? letter : '?';
        }
    }
    return rows;
}

PictureFrame Frame(int turns, bool mirror, wxRect crop = wxRect())
{
    PictureFrame frame;
    frame.crop = crop;
    frame.quarterTurns = turns;
    frame.mirror = mirror;
    return frame;
}

struct FrameCase {
    int turns;
    bool mirror;
    wxRect crop;
    const char* framed;
};

// Written out by hand from the picture above.
const std::vector<FrameCase> kCases = {
    {0, false, wxRect(), "abc/def"},
    {1, false, wxRect(), "da/eb/fc"},
    {2, false, wxRect(), "fed/cba"},
    {3, false, wxRect(), "cf/be/ad"},
    {0, true, wxRect(), "cba/fed"},
    {1, true, wxRect(), "ad/be/cf"},
    {2, true, wxRect(), "def/abc"},
    {3, true, wxRect(), "fc/eb/da"},
    {0, false, wxRect(1, 0, 2, 2), "bc/ef"},
    {1, false, wxRect(1, 0, 2, 2), "eb/fc"},
    {3, true, wxRect(1, 0, 2, 2), "fc/eb"},
    {0, false, wxRect(0, 1, 3, 1), "def"},
    {1, true, wxRect(0, 0, 2, 1), "a/b"},
    {2, false, wxRect(1, 1, 1, 1), "e"},
    // Clipped to the picture.
    {0, false, wxRect(2, 1, 40, 40), "f"},
    {0, false, wxRect(-5, -5, 7, 6), "ab"},
    // No overlap at all: the whole picture.
    {0, false, wxRect(3, 0, 4, 4), "abc/def"},
    {1, false, wxRect(-9, 0, 2, 2), "da/eb/fc"},
};

TEST(PictureFrame, FramedPictureIsThePictureCroppedThenTurnedThenMirrored)
{
    const wxImage picture = Letters();
    for (const FrameCase& c : kCases) {
        const PictureFrame frame = Frame(c.turns, c.mirror, c.crop);
        SCOPED_TRACE(testing::Message() << "turns " << c.turns << " mirror " << c.mirror << " crop " << c.crop.x
                                        << "," << c.crop.y << " " << c.crop.width << "x" << c.crop.height);
        const wxImage framed = FramedPicture(picture, frame);
        EXPECT_EQ(Read(framed), c.framed);
        EXPECT_EQ(FramedSize(3, 2, frame), framed.GetSize());
    }
    EXPECT_EQ(Read(picture), "abc/def") << "the picture itself is left as it was";
}

TEST(PictureFrame, NoFrameIsThePictureItselfNotACopy)
{
    const wxImage picture = Letters();
    EXPECT_TRUE(PictureFrame().IsNone());
    EXPECT_EQ(FramedPicture(picture, PictureFrame()).GetData(), picture.GetData());
    EXPECT_EQ(FramedSize(3, 2, PictureFrame()), wxSize(3, 2));
    // Four quarter turns are none.
    EXPECT_EQ(Frame(4, false), PictureFrame());
    EXPECT_NE(Frame(1, false), PictureFrame());
    EXPECT_NE(Frame(0, true), PictureFrame());
    EXPECT_NE(Frame(0, false, wxRect(0, 0, 1, 1)), PictureFrame());
}

TEST(PictureFrame, AMaskedPictureKeepsItsMask)
{
    wxImage picture(4, 2, true);
    picture.SetRGB(0, 0, 255, 0, 255);
    picture.SetMaskColour(255, 0, 255);
    const wxImage framed = FramedPicture(picture, Frame(1, true, wxRect(0, 0, 2, 2)));
    ASSERT_TRUE(framed.HasMask());
    // (0, 0) turned clockwise goes to the top right of the 2 x 2 crop, mirrored to the top left.
    EXPECT_TRUE(framed.IsTransparent(0, 0));
    EXPECT_FALSE(framed.IsTransparent(1, 0));
}

// Each pixel's rectangle lands, in what is shown, where the turned and mirrored whole
// picture has that pixel; and back again.
TEST(PictureFrame, ShownRectFollowsThePixelsAndPictureRectUndoesIt)
{
    const wxImage picture = Letters();
    for (int turns = 0; turns < 4; ++turns) {
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << "turns " << turns << " mirror " << mirror);
            // The crop plays no part in where the whole picture is shown.
            const PictureFrame frame = Frame(turns, mirror, wxRect(1, 1, 1, 1));
            const wxImage shown = FramedPicture(picture, Frame(turns, mirror));
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    const wxRect at = ShownRect(wxRect(x, y, 1, 1), picture.GetSize(), frame);
                    ASSERT_EQ(at.GetSize(), wxSize(1, 1));
                    EXPECT_EQ(shown.GetRed(at.x, at.y), picture.GetRed(x, y));
                    EXPECT_EQ(PictureRect(at, picture.GetSize(), frame), wxRect(x, y, 1, 1));
                }
            }
            const wxRect part(1, 0, 2, 2);
            const wxRect partShown = ShownRect(part, picture.GetSize(), frame);
            EXPECT_EQ(Read(shown.GetSubImage(partShown)), Read(FramedPicture(picture, Frame(turns, mirror, part))));
            EXPECT_EQ(PictureRect(partShown, picture.GetSize(), frame), part);
        }
    }
}

// Turning right turns what is shown clockwise, mirrored or not, and keeps the crop.
TEST(PictureFrame, TurningTurnsWhatIsShown)
{
    const wxImage picture = Letters();
    for (int turns = 0; turns < 4; ++turns) {
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << "turns " << turns << " mirror " << mirror);
            const PictureFrame frame = Frame(turns, mirror);
            const wxImage shown = FramedPicture(picture, frame);
            EXPECT_EQ(Read(FramedPicture(picture, TurnedClockwise(frame, 1))), Read(shown.Rotate90(true)));
            EXPECT_EQ(Read(FramedPicture(picture, TurnedClockwise(frame, -1))), Read(shown.Rotate90(false)));
            EXPECT_EQ(TurnedClockwise(TurnedClockwise(frame, 1), -1), frame);
        }
    }
    EXPECT_EQ(TurnedClockwise(Frame(0, false, wxRect(1, 0, 2, 1)), 1).crop, wxRect(1, 0, 2, 1));
}

TEST(PictureFrame, TheFrameMakesOtherArt)
{
    const RunSettings plain;
    for (const PictureFrame& frame :
         {Frame(1, false), Frame(0, true), Frame(0, false, wxRect(0, 0, 10, 10))}) {
        RunSettings framed;
        framed.frame = frame;
        EXPECT_FALSE(MakeTheSameArt(plain, framed));
        EXPECT_TRUE(MakeTheSameArt(framed, framed));
    }
}

} // namespace
