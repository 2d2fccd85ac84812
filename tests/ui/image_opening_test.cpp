// Opening pictures in the real window: "Open New Image" and the prompt of the first
// Calculate click, with valid pictures, unreadable files and a cancelled prompt.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "output/web_control.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/run_controller.h"

namespace {

using krevo_test::FrameTest;

const char kMarker[] = "status before";

class ImageOpeningTest : public FrameTest {
protected:
    unsigned long Loads() const { return Preview() ? Preview()->GetLoadCount() : 0; }

    bool PictureShown() const { return frame->StaticBitmapView->GetBitmap().IsOk(); }

    // Opens `path` with "Open New Image" and expects the picture shown and converted.
    void ExpectOpenedAndConverted(const wxString& path, int width, int height)
    {
        nextPath = path;
        const int calls = selectorCalls;
        StatusBarText(kMarker);
        conversionSettings.outputText.clear();
        ClickAndWaitForRun(frame->ButtonNew);
        EXPECT_EQ(selectorCalls, calls + 1);
        // The pane shows the picture (fitted to the pane, see WindowLayoutTest).
        ASSERT_TRUE(PictureShown());
        EXPECT_EQ(frame->ViewPicture().GetSize(), wxSize(width, height));
        EXPECT_FALSE(conversionSettings.askForImage);
        EXPECT_FALSE(frame->Runs().IsConverting());
        EXPECT_FALSE(conversionSettings.outputText.empty());
        EXPECT_TRUE(StatusText().StartsWith("Finished: 100% - ")) << StatusText().utf8_string();
    }

    void StatusBarText(const wxString& text) { frame->SetStatusText(text, 0); }

    // Nothing of a conversion happened since `text`, `status` and `loads` were taken.
    void ExpectNoConversion(const wxString& text, const wxString& status, unsigned long loads)
    {
        EXPECT_TRUE(conversionSettings.outputText == text) << conversionSettings.outputText.utf8_string();
        EXPECT_EQ(StatusText(), status);
        EXPECT_EQ(Loads(), loads);
        EXPECT_EQ(frame->Button->GetLabel(), "Calculate Krevo-Image");
        EXPECT_TRUE(frame->ButtonNew->IsEnabled());
        EXPECT_FALSE(frame->Runs().IsConverting());
    }
};

TEST_F(ImageOpeningTest, ValidPictureIsShownAtItsSizeAndConvertedAtOnce)
{
    struct Case {
        int width;
        int height;
        const char* estimate;
    };
    // One after the other: each picture is kept at its own size, smaller or larger.
    const Case cases[] = {
        {300, 200, "Resulting number of chars/lines:\nWidth: 50 root-chars/line\nHeight: 10 lines"},
        {100, 40, "Resulting number of chars/lines:\nWidth: 16 root-chars/line\nHeight: 2 lines"},
        {450, 120, "Resulting number of chars/lines:\nWidth: 75 root-chars/line\nHeight: 6 lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const wxString path = pictures.WritePng(wxString::Format("p%dx%d.png", c.width, c.height),
                                                krevo_test::MixedPicture(c.width, c.height));
        const unsigned long loads = Loads();
        ExpectOpenedAndConverted(path, c.width, c.height);
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_EQ(frame->StaticTextLabel->GetLabel(), c.estimate);
    }
}

TEST_F(ImageOpeningTest, UnreadableFileConvertsNothingAndKeepsThePictureShownAndItsArt)
{
    struct Case {
        const char* name;
        bool missing; // a path to no file, else a text file named like a picture
    };
    const Case cases[] = {{"missing_file", true}, {"text_named_png", false}};
    const wxString valid = pictures.WritePng("valid.png", krevo_test::MixedPicture(300, 200));
    const wxString text = pictures.WriteFile("not-a-picture.png", "This is plain text, not a picture.\n");
    const wxString missing = pictures.Path() + "/missing.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const wxString bad = c.missing ? missing : text;

        // As the first action of the window.
        nextPath = bad;
        StatusBarText(kMarker);
        ClickAndWaitForRun(frame->ButtonNew);
        EXPECT_EQ(selectorCalls, 1);
        EXPECT_FALSE(PictureShown());
        EXPECT_TRUE(conversionSettings.askForImage);
        ExpectNoConversion(wxString(), kMarker, 0);
        EXPECT_EQ(frame->Gauge1->GetValue(), 0);
        // With no picture shown, every Calculate click asks again.
        for (int click = 1; click <= 2; ++click) {
            ClickAndWaitForRun(frame->Button);
            EXPECT_EQ(selectorCalls, 1 + click);
            ExpectNoConversion(wxString(), kMarker, 0);
        }

        // After a picture was shown and converted: it stays, with its art.
        ExpectOpenedAndConverted(valid, 300, 200);
        const wxString converted = conversionSettings.outputText;
        const wxString status = StatusText();
        const unsigned long loads = Loads();
        nextPath = bad;
        ClickAndWaitForRun(frame->ButtonNew);
        EXPECT_EQ(selectorCalls, 5);
        EXPECT_TRUE(PictureShown());
        EXPECT_EQ(frame->Picture().GetSize(), wxSize(300, 200));
        EXPECT_FALSE(conversionSettings.askForImage);
        ExpectNoConversion(converted, status, loads);
        EXPECT_TRUE(frame->Runs().Art().complete);
        // Calculate converts the picture shown without asking.
        ClickAndWaitForRun(frame->Button);
        EXPECT_EQ(selectorCalls, 5);
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_TRUE(conversionSettings.outputText == converted);

        // The window is still usable.
        ExpectOpenedAndConverted(valid, 300, 200);
    }
}

TEST_F(ImageOpeningTest, CancelledSelectionKeepsThePictureAndItsArt)
{
    const wxString valid = pictures.WritePng("valid.png", krevo_test::MixedPicture(300, 200));
    ExpectOpenedAndConverted(valid, 300, 200);
    const wxString converted = conversionSettings.outputText;
    const wxString status = StatusText();
    const unsigned long loads = Loads();

    nextPath = wxString();
    ClickAndWaitForRun(frame->ButtonNew);
    EXPECT_EQ(selectorCalls, 2);
    EXPECT_TRUE(PictureShown());
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(300, 200));
    EXPECT_FALSE(conversionSettings.askForImage);
    ExpectNoConversion(converted, status, loads);
    EXPECT_FALSE(frame->ChosenArtText().empty());

    // Calculate converts the picture shown, without asking.
    StatusBarText(kMarker);
    ClickAndWaitForRun(frame->Button);
    EXPECT_EQ(selectorCalls, 2);
    EXPECT_TRUE(StatusText().StartsWith("Finished: 100% - ")) << StatusText().utf8_string();
    EXPECT_EQ(Loads(), loads + 1);
}

TEST_F(ImageOpeningTest, FirstCalculateClickAsksForAFile)
{
    ASSERT_TRUE(conversionSettings.askForImage);
    ASSERT_FALSE(PictureShown());

    // Cancelled: nothing changes, and the next click asks again.
    nextPath = wxString();
    for (int click = 1; click <= 2; ++click) {
        ClickAndWaitForRun(frame->Button);
        EXPECT_EQ(selectorCalls, click);
        EXPECT_TRUE(conversionSettings.askForImage);
        ExpectNoConversion(wxString(), wxString(), 0);
        EXPECT_EQ(frame->Gauge1->GetValue(), 0);
        EXPECT_EQ(frame->StaticTextLabel->GetLabel(), "");
    }

    nextPath = pictures.WritePng("first.png", krevo_test::MixedPicture(120, 60));
    ClickAndWaitForRun(frame->Button);
    EXPECT_EQ(selectorCalls, 3);
    ASSERT_TRUE(PictureShown());
    EXPECT_EQ(frame->ViewPicture().GetSize(), wxSize(120, 60));
    EXPECT_FALSE(conversionSettings.askForImage);
    EXPECT_EQ(Loads(), 1u);
    const wxString first = conversionSettings.outputText;
    EXPECT_FALSE(first.empty());

    // Later clicks convert the same picture without asking.
    ClickAndWaitForRun(frame->Button);
    EXPECT_EQ(selectorCalls, 3);
    EXPECT_EQ(Loads(), 2u);
    EXPECT_TRUE(conversionSettings.outputText == first);
}

} // namespace

TEST_F(ImageOpeningTest, CutShortPictureConvertsWithTheMissingShareInTheStatusBar)
{
    // A 40 x 20 binary PNM whose pixel data stops after 15 of its 20 rows.
    std::string pnm = "P6\n40 20\n255\n";
    pnm += std::string(40 * 3 * 15, '\x20');
    const wxString path = pictures.WriteFile("cut.ppm", pnm);
    nextPath = path;
    ClickAndWaitForRun(frame->ButtonNew);
    ASSERT_TRUE(PictureShown());
    EXPECT_TRUE(StatusText().StartsWith("Finished: 100% - ")) << StatusText().utf8_string();
    EXPECT_NE(StatusText().Find("is cut short: 25% of its pixel data is missing."), wxNOT_FOUND)
        << StatusText().utf8_string();

    // The next picture, complete, says nothing of it.
    const wxString whole = pictures.WritePng("whole.png", krevo_test::MixedPicture(40, 20));
    nextPath = whole;
    ClickAndWaitForRun(frame->ButtonNew);
    EXPECT_EQ(StatusText().Find("cut short"), wxNOT_FOUND) << StatusText().utf8_string();
}
