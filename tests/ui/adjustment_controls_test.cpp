// The Picture group's adjustments in the real window: the sliders, Auto levels and Reset
// as a user drives them, the image pane following a slider while it moves, the art once it
// rests, and where the controls stand.
#include <string>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "engine/convert_picture.h"
#include "engine/picture_adjustments.h"
#include "engine/reading_preview.h"
#include "ui/adjustment_controls.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/picture_group.h"
#include "ui/run_controller.h"
#include "ui/view_fit.h"

namespace {

using krevo_test::FrameTest;

std::string Bytes(const wxImage& image)
{
    if (!image.IsOk())
        return "no image";
    return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + ":" +
           std::string(reinterpret_cast<const char*>(image.GetData()),
                       3 * static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()));
}

// A dark photo: greys of 15 to 90 of 255 with a darker disc in the middle.
wxImage DarkPhoto(int width, int height)
{
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const int dy = y - height / 2;
            const bool disc = dx * dx + dy * dy < height * height / 9;
            const auto v = static_cast<unsigned char>(disc ? 15 + x % 7 : 40 + 50 * x / width);
            image.SetRGB(x, y, v, v, v);
        }
    return image;
}

class AdjustmentControlsTest : public FrameTest {
protected:
    void Open(const wxImage& picture)
    {
        nextPath = pictures.WritePng("dark.png", picture);
        ClickAndWaitForRun(frame->ButtonNew);
        ASSERT_TRUE(frame->Picture().IsOk());
    }

    wxImage Shown() const { return frame->StaticBitmapView->GetBitmap().ConvertToImage(); }
    // The view copy as `settings` read it, fitted to the image pane as the pane shows it.
    wxImage Reading(const PictureSettings& settings) const
    {
        return FitToPane(ReadingPreview(frame->ViewPicture(), settings), frame->PanelImage->GetClientSize());
    }
    wxString Expected(RunSettings settings) const
    {
        FitInThePlacesFont(settings);
        RunObserver observer;
        return ConvertPicture(frame->Picture(), settings, 1, observer).text;
    }
    // A drag of the thumb, not yet let go.
    void Drag(wxSlider* slider, int value)
    {
        slider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }

    wxSlider* Slider(const char* name) const { return PaneControl<wxSlider>(name); }
    wxString Label(const char* name) const { return PaneControl<wxStaticText>(name)->GetLabel(); }
};

} // namespace

TEST_F(AdjustmentControlsTest, StartWithNoAdjustmentInTheRunSettingsRanges)
{
    const struct {
        const char* name;
        long minimum, maximum;
    } sliders[] = {{"ID_SLIDERBRIGHTNESS", kBrightnessRange.minimum, kBrightnessRange.maximum},
                   {"ID_SLIDERCONTRAST", kContrastRange.minimum, kContrastRange.maximum},
                   {"ID_SLIDERGAMMA", kGammaStepRange.minimum, kGammaStepRange.maximum}};
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Slider(s.name)->GetValue(), 0);
        EXPECT_EQ(Slider(s.name)->GetMin(), s.minimum);
        EXPECT_EQ(Slider(s.name)->GetMax(), s.maximum);
    }
    EXPECT_EQ(Label("ID_STATICTEXTGAMMAVALUE"), "1.00");
    EXPECT_FALSE(PaneControl<wxCheckBox>("ID_CHECKBOXAUTOLEVELS")->GetValue());
    EXPECT_FALSE(PaneControl<wxButton>("ID_BUTTONRESETADJUSTMENTS")->IsEnabled());
    EXPECT_FALSE(frame->PanelSettings().adjustments.IsSet());
}

// A newcomer's dark photo: Photo, the shadows lifted with Gamma and Brightness dragged, Auto
// levels ticked, then Reset. The pane shows each adjustment as the slider moves, the art
// follows once it rests, and Reset brings back the first art byte for byte.
TEST_F(AdjustmentControlsTest, PaneFollowsTheSlidersAndTheArtFollowsWhenTheyRest)
{
    Open(DarkPhoto(360, 240));
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    ASSERT_TRUE(WaitForRun());
    RunSettings settings;
    settings.reading = PictureReading::Photo;
    const wxString plainArt = conversionSettings.outputText;
    ASSERT_TRUE(plainArt == Expected(settings));
    const std::string plainShown = Bytes(Shown());

    // Gamma dragged to step 50 (gamma 5^0.5): the pane shows it at once.
    Drag(Slider("ID_SLIDERGAMMA"), 50);
    settings.adjustments.gamma = GammaForStep(50);
    EXPECT_EQ(Bytes(Shown()), Bytes(Reading(settings)));
    EXPECT_NE(Bytes(Shown()), plainShown);
    EXPECT_EQ(Label("ID_STATICTEXTGAMMAVALUE"), "2.24");
    EXPECT_TRUE(PaneControl<wxButton>("ID_BUTTONRESETADJUSTMENTS")->IsEnabled());

    // Brightness dragged, then let go: the art follows.
    Drag(Slider("ID_SLIDERBRIGHTNESS"), 10);
    MoveSlider(Slider("ID_SLIDERBRIGHTNESS"), 15);
    settings.adjustments.brightness = 15;
    EXPECT_EQ(Bytes(Shown()), Bytes(Reading(settings)));
    EXPECT_EQ(Label("ID_STATICTEXTBRIGHTNESSVALUE"), "+15");
    ASSERT_TRUE(WaitForRun());
    const wxString lifted = conversionSettings.outputText;
    EXPECT_TRUE(lifted == Expected(settings));
    EXPECT_FALSE(lifted == plainArt);
    EXPECT_TRUE(frame->PanelSettings().adjustments == settings.adjustments);

    // Auto levels, ticked as a user ticks it.
    SetCheckBox(PaneControl<wxCheckBox>("ID_CHECKBOXAUTOLEVELS"), true);
    settings.adjustments.autoLevels = true;
    EXPECT_EQ(Bytes(Shown()), Bytes(Reading(settings)));
    ASSERT_TRUE(WaitForRun());
    EXPECT_TRUE(conversionSettings.outputText == Expected(settings));
    EXPECT_FALSE(conversionSettings.outputText == lifted);

    // Reset: no adjustment, the first picture and art again.
    Click(PaneControl<wxButton>("ID_BUTTONRESETADJUSTMENTS"));
    EXPECT_EQ(Slider("ID_SLIDERGAMMA")->GetValue(), 0);
    EXPECT_EQ(Slider("ID_SLIDERBRIGHTNESS")->GetValue(), 0);
    EXPECT_FALSE(PaneControl<wxCheckBox>("ID_CHECKBOXAUTOLEVELS")->GetValue());
    EXPECT_FALSE(PaneControl<wxButton>("ID_BUTTONRESETADJUSTMENTS")->IsEnabled());
    EXPECT_EQ(Bytes(Shown()), plainShown);
    ASSERT_TRUE(WaitForRun());
    EXPECT_TRUE(conversionSettings.outputText == plainArt);
}

// Black and white's automatic threshold, shown on its slider, is the adjusted picture's.
TEST_F(AdjustmentControlsTest, AutomaticThresholdIsTheAdjustedPictures)
{
    Open(DarkPhoto(360, 240));
    frame->PictureOptions().ChooseReading(PictureReading::BlackAndWhite);
    const int plain = PaneControl<wxSlider>("ID_SLIDERTHRESHOLD")->GetValue();
    frame->PictureOptions().Adjustments().MoveBrightness(40);
    PictureAdjustments brighter;
    brighter.brightness = 40;
    const int expected = AutomaticThresholdPercent(frame->ViewPicture(), brighter);
    EXPECT_NE(expected, plain);
    EXPECT_EQ(PaneControl<wxSlider>("ID_SLIDERTHRESHOLD")->GetValue(), expected);
    frame->PictureOptions().Adjustments().Reset();
    EXPECT_EQ(PaneControl<wxSlider>("ID_SLIDERTHRESHOLD")->GetValue(), plain);
}

// Inside the Picture group, none on top of another, every label as wide as its text (the
// widest value included).
TEST_F(AdjustmentControlsTest, StandWithoutOverlapOrCutLabels)
{
    AdjustmentControls& controls = frame->PictureOptions().Adjustments();
    EXPECT_TRUE(wxRect(frame->PictureOptions().GetSize()).Contains(controls.GetRect()));
    controls.MoveBrightness(-100);
    controls.MoveGamma(kGammaStepRange.minimum);
    const wxWindowList& children = controls.GetChildren();
    ASSERT_EQ(children.size(), 11u);
    for (auto i = children.begin(); i != children.end(); ++i) {
        const wxRect r = (*i)->GetRect();
        SCOPED_TRACE((*i)->GetName().utf8_string());
        EXPECT_TRUE(wxRect(controls.GetSize()).Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        for (auto j = std::next(i); j != children.end(); ++j)
            EXPECT_FALSE(r.Intersects((*j)->GetRect())) << (*j)->GetName().utf8_string();
        if (auto* label = wxDynamicCast(*i, wxStaticText)) {
            EXPECT_GE(r.width, label->GetTextExtent(label->GetLabel()).x) << label->GetLabel().utf8_string();
        }
    }
}
