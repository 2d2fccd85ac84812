// The Picture group of the real window: its controls, the image pane showing the picture
// as the chosen reading sees it, runs that read the picture that way, the automatic
// threshold, the hint after a mostly solid run, and the full picture kept for the run
// while the pane shows a smaller copy.
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "engine/convert_picture.h"
#include "engine/reading_preview.h"
#include "engine/run_settings.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/picture_group.h"
#include "ui/run_controller.h"
#include "ui/view_fit.h"

namespace {

using krevo_test::CountText;
using krevo_test::FrameTest;
using krevo_test::TextCounts;

// Equal sizes and equal RGB bytes.
::testing::AssertionResult SamePixels(const wxImage& got, const wxImage& want)
{
    if (!got.IsOk() || !want.IsOk())
        return ::testing::AssertionFailure() << "no image";
    if (got.GetSize() != want.GetSize()) {
        return ::testing::AssertionFailure() << got.GetWidth() << "x" << got.GetHeight() << " instead of "
                                             << want.GetWidth() << "x" << want.GetHeight();
    }
    const size_t bytes = static_cast<size_t>(got.GetWidth()) * static_cast<size_t>(got.GetHeight()) * 3;
    for (size_t i = 0; i < bytes; ++i) {
        if (got.GetData()[i] != want.GetData()[i])
            return ::testing::AssertionFailure() << "byte " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Dim greys only (luminance 20 to 120 of 255, rising to the right) with a white frame: the
// automatic threshold lies well below the middle.
wxImage DimPicture(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 8 || y < 8 || x >= width - 8 || y >= height - 8;
            const auto grey = static_cast<unsigned char>(frame ? 255 : 20 + x * 100 / width);
            image.SetRGB(x, y, grey, grey, grey);
        }
    }
    return image;
}

class PictureGroupTest : public FrameTest {
protected:
    // Opens `picture` with "Open New Image", which also converts it as the panel stands.
    void Open(const wxImage& picture)
    {
        nextPath = pictures.WritePng(wxString::Format("picture%d.png", ++m_opened), picture);
        ClickAndWaitForRun(frame->ButtonNew);
        ASSERT_TRUE(frame->Picture().IsOk());
    }

    wxImage Shown() const { return frame->StaticBitmapView->GetBitmap().ConvertToImage(); }
    // The view copy as `settings` read it, fitted to the image pane as the pane shows it.
    wxImage Reading(const PictureSettings& settings) const
    {
        return FitToPane(ReadingPreview(frame->ViewPicture(), settings), frame->PanelImage->GetClientSize());
    }

    // The engine's text for the kept picture (or `source`) with `settings`, run directly.
    wxString Expected(const RunSettings& settings, const wxImage& source = wxImage()) const
    {
        RunObserver observer;
        return ConvertPicture(source.IsOk() ? source : frame->Picture(), settings, 1, observer).text;
    }

    wxString Calculate()
    {
        ClickAndWaitForRun(frame->Button);
        EXPECT_FALSE(frame->Runs().IsConverting());
        return conversionSettings.outputText;
    }

    // What the group shows.
    wxSlider* Threshold() const { return PaneControl<wxSlider>("ID_SLIDERTHRESHOLD"); }
    wxString ThresholdValue() const { return PaneControl<wxStaticText>("ID_STATICTEXTTHRESHOLDVALUE")->GetLabel(); }
    wxSlider* Detail() const { return PaneControl<wxSlider>("ID_SLIDERDETAIL"); }
    wxCheckBox* Invert() const { return PaneControl<wxCheckBox>("ID_CHECKBOXINVERT"); }
    wxCheckBox* Automatic() const { return PaneControl<wxCheckBox>("ID_CHECKBOXAUTOMATIC"); }
    std::vector<wxRadioButton*> Readings() const
    {
        return {PaneControl<wxRadioButton>("ID_RADIOASDRAWN"), PaneControl<wxRadioButton>("ID_RADIOPHOTO"),
                PaneControl<wxRadioButton>("ID_RADIOBLACKWHITE")};
    }

private:
    int m_opened = 0;
};

TEST_F(PictureGroupTest, StartsAsDrawnWithTheRangesOfTheRunSettings)
{
    EXPECT_TRUE(Readings()[0]->GetValue());
    EXPECT_FALSE(Readings()[1]->GetValue());
    EXPECT_FALSE(Readings()[2]->GetValue());
    EXPECT_FALSE(Invert()->GetValue());
    EXPECT_TRUE(Automatic()->GetValue());
    EXPECT_EQ(Detail()->GetMin(), kDetailRange.minimum);
    EXPECT_EQ(Detail()->GetMax(), kDetailRange.maximum);
    EXPECT_EQ(Detail()->GetValue(), kDetailStart);
    EXPECT_EQ(Threshold()->GetMin(), kThresholdRange.minimum);
    EXPECT_EQ(Threshold()->GetMax(), kThresholdRange.maximum);
    // Without a picture the automatic value is the one picked for no picture at all.
    EXPECT_EQ(Threshold()->GetValue(), AutomaticThresholdPercent(wxImage()));
    EXPECT_EQ(ThresholdValue(),
              wxString::Format("%d%%", AutomaticThresholdPercent(wxImage())));

    // The panel at start reads as the run settings' start values.
    const RunSettings panel = frame->PanelSettings();
    const RunSettings start;
    EXPECT_EQ(panel.reading, start.reading);
    EXPECT_EQ(panel.detail, start.detail);
    EXPECT_EQ(panel.threshold, start.threshold);
    EXPECT_EQ(panel.invert, start.invert);

    // Its radio buttons are a group apart from the fill characters.
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    SelectRadio(frame->RadioButton3);
    EXPECT_TRUE(Readings()[1]->GetValue());
    EXPECT_TRUE(frame->RadioButton3->GetValue());
    EXPECT_FALSE(Readings()[0]->GetValue());
    EXPECT_FALSE(frame->RadioButton1->GetValue());
}

// The group stands in the settings panel's second column, inside the panel, with no two
// of its controls on top of each other and every label wide enough for its text.
TEST_F(PictureGroupTest, StandsInTheSecondColumnWithoutOverlapOrCutLabels)
{
    PictureGroup& group = frame->PictureOptions();
    EXPECT_EQ(group.GetParent(), frame->Panel1);
    // The first column's widest controls end at x = 232.
    const wxRect firstColumn(0, 0, 232, frame->Panel1->GetSize().y);
    const wxRect panel(wxPoint(0, 0), frame->Panel1->GetSize());
    EXPECT_FALSE(group.GetRect().Intersects(firstColumn));
    EXPECT_TRUE(panel.Contains(group.GetRect()));
    const wxWindowList& controls = group.GetChildren();
    ASSERT_EQ(controls.size(), 17u);
    for (auto i = controls.begin(); i != controls.end(); ++i) {
        const wxRect r = (*i)->GetRect();
        SCOPED_TRACE((*i)->GetName().utf8_string());
        EXPECT_TRUE(wxRect(group.GetSize()).Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        for (auto j = std::next(i); j != controls.end(); ++j)
            EXPECT_FALSE(r.Intersects((*j)->GetRect())) << (*j)->GetName().utf8_string();
        if (auto* label = wxDynamicCast(*i, wxStaticText)) {
            // A wrapped label is measured line by line.
            for (const wxString& line : wxSplit(label->GetLabel(), '\n'))
                EXPECT_GE(r.width, label->GetTextExtent(line).x) << line.utf8_string();
        }
    }
    EXPECT_EQ(PaneControl<wxStaticText>("ID_STATICTEXTPICTURE")->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(PictureGroupTest, EachReadingEnablesTheControlsItUses)
{
    struct Case {
        PictureReading reading;
        bool automatic;
        bool invert, detail, automaticBox, threshold;
    };
    const Case cases[] = {
        {PictureReading::Photo, true, true, true, false, false},
        {PictureReading::BlackAndWhite, true, true, false, true, false},
        {PictureReading::BlackAndWhite, false, true, false, true, true},
        {PictureReading::AsDrawn, false, false, false, false, false},
        {PictureReading::BlackAndWhite, true, true, false, true, false},
        {PictureReading::AsDrawn, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reading " << static_cast<int>(c.reading) << " automatic " << c.automatic);
        frame->PictureOptions().ChooseReading(c.reading);
        frame->PictureOptions().TickAutomatic(c.automatic);
        EXPECT_EQ(Invert()->IsEnabled(), c.invert);
        EXPECT_EQ(Detail()->IsEnabled(), c.detail);
        EXPECT_EQ(Automatic()->IsEnabled(), c.automaticBox);
        EXPECT_EQ(Threshold()->IsEnabled(), c.threshold);
        for (wxRadioButton* radio : Readings())
            EXPECT_TRUE(radio->IsEnabled());
    }
}

// One change after the other on the same window: after each, the pane shows the reading of
// the view copy, and the next Calculate gives the engine's text for the kept picture.
TEST_F(PictureGroupTest, ChosenReadingIsShownAndConverted)
{
    Open(krevo_test::MixedPicture(300, 200));
    struct Step {
        const char* name;
        PictureReading reading;
        bool invert;
        int detail;    // moved and let go
        int threshold; // dragged and held; kAutomaticThreshold: "Automatic" ticked
    };
    const Step steps[] = {
        {"photo", PictureReading::Photo, false, kDetailStart, kAutomaticThreshold},
        {"photo_inverted_little_detail", PictureReading::Photo, true, 20, kAutomaticThreshold},
        {"photo_much_detail", PictureReading::Photo, false, 95, kAutomaticThreshold},
        {"black_and_white_at_40", PictureReading::BlackAndWhite, false, 95, 40},
        {"black_and_white_at_70_inverted", PictureReading::BlackAndWhite, true, 95, 70},
        {"black_and_white_automatic", PictureReading::BlackAndWhite, false, 95, kAutomaticThreshold},
        {"as_drawn", PictureReading::AsDrawn, false, 95, kAutomaticThreshold},
    };
    wxImage before = Shown();
    wxString previousText = conversionSettings.outputText;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        frame->PictureOptions().ChooseReading(step.reading);
        frame->PictureOptions().TickInvert(step.invert);
        frame->PictureOptions().MoveDetail(step.detail);
        const bool automatic = step.threshold == kAutomaticThreshold;
        frame->PictureOptions().TickAutomatic(automatic);
        if (!automatic)
            frame->PictureOptions().MoveThreshold(step.threshold);

        RunSettings settings;
        settings.reading = step.reading;
        settings.invert = step.invert;
        settings.detail = step.detail;
        settings.threshold = step.threshold;
        const wxImage shown = Shown();
        EXPECT_TRUE(SamePixels(shown, Reading(settings)));
        // Every step changes what the pane shows.
        EXPECT_FALSE(SamePixels(shown, before));
        if (!automatic) {
            EXPECT_EQ(ThresholdValue(), wxString::Format("%d%%", step.threshold));
        }

        const wxString text = Calculate();
        FitInThePlacesFont(settings);
        EXPECT_TRUE(text == Expected(settings));
        EXPECT_FALSE(text == previousText);
        // The pane still shows the reading after the run.
        EXPECT_TRUE(SamePixels(Shown(), shown));
        before = shown;
        previousText = text;
    }
}

TEST_F(PictureGroupTest, AutomaticThresholdShowsTheViewCopysValueAndHoldsTheSlider)
{
    const int withoutPicture = Threshold()->GetValue();
    // Wider than the view copy, so the value shown is the copy's.
    Open(DimPicture(1600, 400));
    const int automatic = AutomaticThresholdPercent(frame->ViewPicture());
    ASSERT_NE(automatic, withoutPicture);
    frame->PictureOptions().ChooseReading(PictureReading::BlackAndWhite);
    EXPECT_EQ(Threshold()->GetValue(), automatic);
    EXPECT_EQ(ThresholdValue(), wxString::Format("%d%%", automatic));
    EXPECT_FALSE(Threshold()->IsEnabled());
    EXPECT_EQ(frame->PanelSettings().threshold, kAutomaticThreshold);
    RunSettings settings;
    settings.reading = PictureReading::BlackAndWhite;
    EXPECT_TRUE(SamePixels(Shown(), Reading(settings)));

    // Unticked, the slider is free and starts from the automatic value.
    frame->PictureOptions().TickAutomatic(false);
    EXPECT_TRUE(Threshold()->IsEnabled());
    EXPECT_EQ(frame->PanelSettings().threshold, automatic);
    frame->PictureOptions().MoveThreshold(90);
    EXPECT_EQ(ThresholdValue(), "90%");
    settings.threshold = 90;
    EXPECT_TRUE(SamePixels(Shown(), Reading(settings)));

    // Ticked again, the slider goes back to the automatic value and is held there.
    frame->PictureOptions().TickAutomatic(true);
    EXPECT_EQ(Threshold()->GetValue(), automatic);
    EXPECT_FALSE(Threshold()->IsEnabled());
    EXPECT_EQ(frame->PanelSettings().threshold, kAutomaticThreshold);
    settings.threshold = kAutomaticThreshold;
    EXPECT_TRUE(SamePixels(Shown(), Reading(settings)));
}

TEST_F(PictureGroupTest, MostlySolidRunAsDrawnSuggestsPhoto)
{
    const wxImage black(400, 300);
    wxImage white(400, 300);
    white.SetRGB(wxRect(0, 0, 400, 300), 255, 255, 255);
    wxImage quarterWhite(400, 300);
    quarterWhite.SetRGB(wxRect(0, 0, 200, 150), 255, 255, 255);
    struct Case {
        const char* name;
        wxImage picture;
        PictureReading reading;
        bool hint;
    };
    // With the border, 64 of the 67 cells of a row of the black picture are solid, in all
    // 15 rows: 96 %.
    const Case cases[] = {
        {"black_as_drawn", black, PictureReading::AsDrawn, true},
        {"white_as_drawn", white, PictureReading::AsDrawn, false},
        {"black_with_a_white_quarter", quarterWhite, PictureReading::AsDrawn, false},
        {"black_in_photo", black, PictureReading::Photo, false},
        {"black_in_black_and_white", black, PictureReading::BlackAndWhite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->PictureOptions().ChooseReading(c.reading);
        Open(c.picture);
        const TextCounts counts = CountText(conversionSettings.outputText);
        const wxString finished = krevo_test::FinishedStatusFor(counts);
        EXPECT_EQ(StatusText(), c.hint ? finished + krevo_test::kMostlySolidHint : finished);
    }
}

// A picture wider than the view: the pane shows the smaller copy, the run and the estimate
// use the picture itself.
TEST_F(PictureGroupTest, RunReadsTheFullPictureNotTheViewCopy)
{
    const wxImage picture = krevo_test::MixedPicture(1500, 240);
    Open(picture);
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(1500, 240));
    EXPECT_EQ(frame->ViewPicture().GetSize(), wxSize(1024, 164));
    // The pane shows the view copy fitted to its width.
    EXPECT_EQ(frame->StaticBitmapView->GetSize().x, frame->PanelImage->GetClientSize().x);
    EXPECT_EQ(frame->StaticTextLabel->GetLabel(),
              "Resulting number of chars/lines:\nWidth: 250 root-chars/line\nHeight: 12 lines");

    for (PictureReading reading : {PictureReading::AsDrawn, PictureReading::BlackAndWhite}) {
        SCOPED_TRACE(static_cast<int>(reading));
        frame->PictureOptions().ChooseReading(reading);
        RunSettings settings;
        settings.reading = reading;
        FitInThePlacesFont(settings);
        const wxString text = Calculate();
        EXPECT_TRUE(text == Expected(settings, picture));
        EXPECT_FALSE(text == Expected(settings, frame->ViewPicture()));
    }
}

} // namespace
