// The settings panel of the real window: tint slider, width and height sliders with the
// "Preserve Aspect" link, fill-character radio buttons and the estimate label.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"

namespace {

using krevo_test::FrameTest;

class SettingsPanelTest : public FrameTest {};

TEST_F(SettingsPanelTest, TintSliderSetsThresholdLabelAndInvalidatesSolidCellText)
{
    struct Step {
        int position;
        int threshold;
        const char* label;
    };
    // One after the other on the same window.
    const Step steps[] = {{25, 30, "25"}, {35, 20, "35"}, {28, 27, "28"}, {30, 25, "30"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.position);
        conversionSettings.solidCellCacheStale = false;
        MoveSlider(frame->Slider, step.position);
        EXPECT_EQ(conversionSettings.tintThreshold, step.threshold);
        EXPECT_EQ(frame->StaticText->GetLabel(), step.label);
        EXPECT_TRUE(conversionSettings.solidCellCacheStale);
    }
}

TEST_F(SettingsPanelTest, SizeSlidersFollowEachOtherOnlyWithPreserveAspect)
{
    enum Moved { kWidth, kHeight };
    struct Step {
        const char* name;
        bool preserveAspect;
        Moved moved;
        int value;
        int widthAfter;
        int heightAfter;
        const char* widthLabel;
        const char* heightLabel;
    };
    // One after the other on the same window, starting from both sliders at 180.
    const Step steps[] = {
        {"width_linked", true, kWidth, 135, 135, 135, "Width   50%", "Height 50%"},
        {"height_linked", true, kHeight, 179, 179, 179, "Width   98%", "Height 98%"},
        {"width_alone", false, kWidth, 91, 91, 179, "Width   1%", "Height 98%"},
        {"height_alone", false, kHeight, 90, 91, 90, "Width   1%", "Height 0%"},
        {"height_linked_again", true, kHeight, 180, 180, 180, "Width   100%", "Height 100%"},
        {"width_alone_again", false, kWidth, 100, 100, 180, "Width   11%", "Height 100%"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        frame->CheckBoxAR->SetValue(step.preserveAspect);
        MoveSlider(step.moved == kWidth ? frame->SliderWidth : frame->SliderHeight, step.value);
        EXPECT_EQ(frame->SliderWidth->GetValue(), step.widthAfter);
        EXPECT_EQ(frame->SliderHeight->GetValue(), step.heightAfter);
        EXPECT_EQ(frame->StaticTextWidth->GetLabel(), step.widthLabel);
        EXPECT_EQ(frame->StaticTextHeight->GetLabel(), step.heightLabel);
    }
}

TEST_F(SettingsPanelTest, FillRadioButtonsSetTheFillCharacter)
{
    struct Step {
        wxRadioButton* KrevoImgFrame::*radio;
        wchar_t fill;
    };
    // Each choice differs from the one before, so a handler that missed an event shows.
    const Step steps[] = {
        {&KrevoImgFrame::RadioButton2, L'\u00A0'}, {&KrevoImgFrame::RadioButton1, L'.'},
        {&KrevoImgFrame::RadioButton3, L'-'},      {&KrevoImgFrame::RadioButton4, L','},
        {&KrevoImgFrame::RadioButton2, L'\u00A0'}, {&KrevoImgFrame::RadioButton3, L'-'},
        {&KrevoImgFrame::RadioButton1, L'.'},
    };
    for (const Step& step : steps) {
        wxRadioButton* radio = frame->*step.radio;
        SCOPED_TRACE(radio->GetLabel().utf8_string());
        SelectRadio(radio);
        EXPECT_EQ(conversionSettings.fillChar, step.fill);
    }
}

TEST_F(SettingsPanelTest, EstimateLabelDividesThePictureByTheCellSteps)
{
    struct Case {
        int pictureWidth;
        int pictureHeight;
        int width;
        int height;
        const char* label;
    };
    const Case cases[] = {
        {600, 400, 180, 180, "Resulting number of chars/lines:\nWidth: 100 root-chars/line\nHeight: 20 lines"},
        {600, 400, 90, 90, "Resulting number of chars/lines:\nWidth: 40 root-chars/line\nHeight: 7 lines"},
        // 135: steps 10 and 34; 170: steps 7 and 23.
        {600, 400, 135, 170, "Resulting number of chars/lines:\nWidth: 60 root-chars/line\nHeight: 17 lines"},
        {300, 200, 170, 135, "Resulting number of chars/lines:\nWidth: 42 root-chars/line\nHeight: 5 lines"},
        {5, 19, 180, 180, "Resulting number of chars/lines:\nWidth: 0 root-chars/line\nHeight: 0 lines"},
    };
    frame->CheckBoxAR->SetValue(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " at " << c.width << "/"
                                        << c.height);
        frame->SetPicture(wxImage(c.pictureWidth, c.pictureHeight));
        // Both handlers refresh the label; the last one moved sees both positions.
        MoveSlider(frame->SliderWidth, c.width);
        MoveSlider(frame->SliderHeight, c.height);
        EXPECT_EQ(frame->StaticTextLabel->GetLabel(), c.label);
        // Moved back and forth with the link on, the width slider alone refreshes it.
        frame->CheckBoxAR->SetValue(true);
        MoveSlider(frame->SliderWidth, 180);
        MoveSlider(frame->SliderWidth, c.width);
        frame->CheckBoxAR->SetValue(false);
        MoveSlider(frame->SliderHeight, c.height);
        EXPECT_EQ(frame->StaticTextLabel->GetLabel(), c.label);
    }
}

TEST_F(SettingsPanelTest, EstimateLabelIsEmptyWithoutPicture)
{
    // A label from an earlier picture must go when the picture is gone.
    frame->SetPicture(wxImage(600, 400));
    MoveSlider(frame->SliderWidth, 150);
    ASSERT_FALSE(frame->StaticTextLabel->GetLabel().empty());
    frame->SetPicture(wxImage());
    for (wxSlider* slider : {frame->SliderWidth, frame->SliderHeight}) {
        frame->StaticTextLabel->SetLabel("stale");
        MoveSlider(slider, 120);
        EXPECT_EQ(frame->StaticTextLabel->GetLabel(), "");
    }
}

} // namespace
