// Conversions driven from the real window: the result against the engine run directly,
// the document in the preview, progress and counters, the window going on while a run
// converts on its own thread, stopping and replacing a run, closing the window during a
// run, runs that follow a change of the settings, and the over-long line message.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "engine/convert_picture.h"
#include "engine/image_preparation.h"
#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/art_bar.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/opening_support.h"
#include "ui/picture_group.h"
#include "ui/picture_opener.h"
#include "ui/run_controller.h"
#include "ui/size_group.h"

namespace {

using krevo_test::CountText;
using krevo_test::FinishedStatusFor;
using krevo_test::FrameTest;
using krevo_test::PageTextOf;
using krevo_test::PanelSettings;
using krevo_test::SplitCells;
using krevo_test::SplitLines;
using krevo_test::TextCounts;

// A timer that only the test's own pumping of events can fire: it beats while `busy` holds
// when the work leaves the GUI thread free.
class Heartbeat {
public:
    explicit Heartbeat(std::function<bool()> busy) : m_busy(std::move(busy))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_busy())
                ++m_beats;
        });
        m_timer.Start(5);
    }

    int Beats() const { return m_beats; }

private:
    std::function<bool()> m_busy;
    wxTimer m_timer;
    int m_beats = 0;
};

class ConversionWindowTest : public FrameTest {
protected:
    // The controls that stay open while a run goes on: a change of them starts a new run.
    std::vector<wxWindow*> SettingControls() const
    {
        return {frame->Slider,
                frame->SliderWidth,
                frame->SliderHeight,
                frame->ButtonNew,
                frame->SpinCtrlSplit,
                frame->CheckBoxSplit,
                frame->CheckBoxSpeed,
                frame->RadioButton2,
                PaneControl<wxRadioButton>("ID_RADIOPHOTO"),
                PaneControl<wxCheckBox>("ID_CHECKBOXCOLUMNS"),
                PaneControl<wxChoice>("ID_CHOICETARGET"),
                frame->CheckBoxBorder};
    }

    // Every setting can be changed; only the way of grouping lines not chosen is greyed.
    void ExpectSettingsOpen()
    {
        const RunSettings& settings = frame->PanelSettings();
        for (wxWindow* control : SettingControls()) {
            const wxString name = control->GetName();
            const bool open = name == "ID_CHOICETARGET"                         ? !settings.splitLines
                              : name == "ID_CHECKBOXSPLIT" || name == "ID_SPINCTRLSPLIT" ? settings.target.limitCount == 0
                                                                                          : true;
            EXPECT_EQ(control->IsEnabled(), open) << name.utf8_string();
        }
    }

    // The window as a finished run leaves it, whatever ended the run; a run that a line
    // too long for the split maximum stopped says so.
    void ExpectIdleAfterRun(bool stoppedByLongLine = false)
    {
        EXPECT_FALSE(frame->Runs().IsConverting());
        EXPECT_EQ(frame->Button->GetLabel(), "Calculate Krevo-Image");
        ExpectSettingsOpen();
        EXPECT_EQ(frame->Gauge1->GetValue(), 0);
        const TextCounts counts = CountText(conversionSettings.outputText);
        EXPECT_EQ(conversionSettings.markCount, static_cast<double>(counts.marks));
        EXPECT_EQ(conversionSettings.charCount, static_cast<double>(counts.chars));
        if (stoppedByLongLine) {
            EXPECT_EQ(StatusText(), krevo_test::StoppedStatusFor(counts));
            return;
        }
        const wxString finished = FinishedStatusFor(counts);
        if (!frame->Runs().Art().complete) {
            // Cancelled: how far it got, then the counts.
            const wxString counted = finished.Mid(wxString("Finished: 100%").length());
            EXPECT_TRUE(StatusText().StartsWith("Stopped: ")) << StatusText().utf8_string();
            EXPECT_TRUE(StatusText().EndsWith(counted)) << StatusText().utf8_string();
            EXPECT_NE(StatusText(), "Stopped: 100%" + counted);
            return;
        }
        // A mostly solid picture adds a hint after the counts (see PictureGroupTest).
        EXPECT_TRUE(StatusText() == finished || StatusText() == finished + krevo_test::kMostlySolidHint)
            << StatusText().utf8_string();
    }

    // Waits for the document of the last run and compares the page with the text.
    void ExpectDocumentShown(unsigned long loadsBefore)
    {
        ASSERT_TRUE(Preview() && Preview()->GetWebView()) << "no web view";
        ASSERT_TRUE(WaitForDocument(loadsBefore)) << "the document did not load";
        // The view tells of a large document's load before all of its text is laid out.
        const wxString expected = PageTextOf(conversionSettings.outputText);
        wxString page;
        krevo_test::PumpEventsUntil(
            [&] {
                page = ShownPageText();
                return page == expected;
            },
            20000);
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(page, expected);
    }

    unsigned long Loads() const { return Preview() ? Preview()->GetLoadCount() : 0; }

    // A picture whose run, with speed mode off, lasts well beyond its first progress report.
    const wxString& BigPicture()
    {
        if (m_big.empty())
            m_big = pictures.WritePng("big.png", krevo_test::MixedPicture(2400, 1600));
        return m_big;
    }
    // One whose slowest run lasts several preview intervals on any machine.
    const wxString& HugePicture()
    {
        if (m_huge.empty())
            m_huge = pictures.WritePng("huge.png", krevo_test::MixedPicture(4800, 3200));
        return m_huge;
    }

    // The slowest runs: speed mode off, Photo with the most tone.
    void UseSlowSettings()
    {
        PanelSettings settings;
        settings.speed = false;
        ApplySettings(settings);
        frame->PictureOptions().ChooseReading(PictureReading::Photo);
        frame->PictureOptions().MoveDetail(kDetailRange.maximum);
    }

    // The engine's complete text for the picture at `path` with the panel as it stands.
    wxString EngineText(const wxString& path) const
    {
        RunObserver quiet;
        return ConvertPicture(wxImage(path), frame->PanelSettings(), 2, quiet).text;
    }

    // Runs `action` at the first moment that the run going on has shown its progress, and
    // tells whether that moment came.
    bool AtProgress(const std::function<void()>& action)
    {
        const auto working = [this] { return frame->Runs().IsConverting() && StatusText().StartsWith("Working: "); };
        PumpRunEvents([&] { return working() || (!frame->Opener().IsReading() && !frame->Runs().IsConverting()); }, 30000);
        if (!working())
            return false;
        action();
        return true;
    }

    // What the engine makes of the picture kept with the panel as it stands.
    wxString EngineTextForThePanel() const
    {
        RunObserver quiet;
        return ConvertPicture(frame->Picture(), frame->PanelSettings(), 1, quiet).text;
    }


private:
    wxString m_big;
    wxString m_huge;
};

TEST_F(ConversionWindowTest, RunGivesTheEngineResultAndShowsIt)
{
    struct Case {
        const char* name;
        wxImage (*picture)(int, int);
        int pictureWidth;
        int pictureHeight;
        PanelSettings settings;
        // The picture has cells that speed mode writes differently, so the window must
        // pass the option on.
        bool speedMatters = false;
    };
    auto make = [](auto change) {
        PanelSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"start_settings", krevo_test::MixedPicture, 160, 100, PanelSettings()},
        {"speed_off_block_mode_no_border", krevo_test::MixedPicture, 160, 100, make([](PanelSettings& s) {
             s.speed = false;
             s.blockMode = true;
             s.border = false;
         })},
        {"coarse_grid_comma_tint_33", krevo_test::MixedPicture, 160, 100, make([](PanelSettings& s) {
             s.width = 135;
             s.height = 100;
             s.fill = L',';
             s.tint = 33;
         })},
        {"blur_no_break_space_boxes", krevo_test::MixedPicture, 160, 100, make([](PanelSettings& s) {
             s.blur = true;
             s.fill = L'\u00A0';
             s.split = true;
         })},
        {"hyphen_tint_25_speed_off", krevo_test::MixedPicture, 120, 90, make([](PanelSettings& s) {
             s.fill = L'-';
             s.tint = 25;
             s.speed = false;
             s.height = 90;
         })},
        {"halves_trimmed_rows", krevo_test::HalvesPicture, 200, 80, make([](PanelSettings& s) { s.border = false; })},
        {"translucent", krevo_test::TranslucentPicture, 160, 100, PanelSettings()},
        {"dotted_black_speed_on", krevo_test::DottedBlackPicture, 160, 100, PanelSettings(), true},
        {"dotted_black_speed_off", krevo_test::DottedBlackPicture, 160, 100,
         make([](PanelSettings& s) { s.speed = false; }), true},
        {"translucent_blur_block_mode", krevo_test::TranslucentPicture, 160, 100, make([](PanelSettings& s) {
             s.blur = true;
             s.blockMode = true;
         })},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage picture = c.picture(c.pictureWidth, c.pictureHeight);
        nextPath = pictures.WritePng(wxString::Format("picture-%d.png", index++), picture);
        ApplySettings(c.settings);
        const unsigned long loads = Loads();
        ClickAndWaitForRun(frame->ButtonNew);

        ExpectIdleAfterRun();
        ExpectDocumentShown(loads);
        EXPECT_TRUE(messages.empty());
        const wxString text = conversionSettings.outputText;
        const double marks = conversionSettings.markCount;
        const double chars = conversionSettings.charCount;
        EXPECT_EQ(text.StartsWith("Profile InputBox 1:<br/>"), c.settings.split);

        const Reference reference = RunReference(wxImage(nextPath), c.settings);
        EXPECT_EQ(reference.messages, 0);
        EXPECT_TRUE(text == reference.text) << "window:\n"
                                            << text.utf8_string() << "\nengine:\n"
                                            << reference.text.utf8_string();
        EXPECT_EQ(marks, reference.markCount);
        EXPECT_EQ(chars, reference.charCount);
        if (c.speedMatters) {
            PanelSettings flipped = c.settings;
            flipped.speed = !flipped.speed;
            EXPECT_FALSE(RunReference(wxImage(nextPath), flipped).text == reference.text);
        }
    }
}

TEST_F(ConversionWindowTest, HundredByFortyPictureGivesTwoRowsOfSeventeenCells)
{
    PanelSettings settings;
    settings.speed = false;
    settings.border = false;
    settings.blockMode = true;
    ApplySettings(settings);
    nextPath = pictures.WritePng("100x40.png", krevo_test::MixedPicture(100, 40));
    ClickAndWaitForRun(frame->Button);

    ASSERT_EQ(selectorCalls, 1);
    ExpectIdleAfterRun();
    const wxString text = conversionSettings.outputText;
    EXPECT_TRUE(text.EndsWith("<br/>"));
    const std::vector<wxString> lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 2u);
    for (const wxString& line : lines) {
        const std::vector<wxString> cells = SplitCells(line);
        ASSERT_EQ(cells.size(), 17u) << line.utf8_string();
        // Cells at x = 84, 90 and 96 reach past the right edge: the fill character alone.
        for (size_t i = 14; i < 17; ++i)
            EXPECT_EQ(cells[i], ".") << i;
        for (const wxString& cell : cells)
            EXPECT_EQ(cell[0], L'.');
    }
    EXPECT_TRUE(StatusText().EndsWith(" 34 Root-Characters.")) << StatusText().utf8_string();
    EXPECT_EQ(frame->Gauge1->GetRange(), 100 * 40);
    EXPECT_EQ(frame->StaticTextLabel->GetLabel(),
              "Resulting number of chars/lines:\nWidth: 16 root-chars/line\nHeight: 2 lines");
}

TEST_F(ConversionWindowTest, TheWindowGoesOnWhileARunConverts)
{
    // A first, quick run leaves an estimate label behind.
    nextPath = pictures.WritePng("small.png", krevo_test::MixedPicture(60, 40));
    ClickAndWaitForRun(frame->Button);
    ASSERT_FALSE(frame->StaticTextLabel->GetLabel().empty());

    Heartbeat duringRun([this] { return frame->Runs().IsConverting(); });
    UseSlowSettings();
    nextPath = BigPicture();
    Click(frame->ButtonNew);
    ASSERT_TRUE(WaitForReading());

    // The click has returned and the run goes on: Calculate is Cancel, the estimate waits
    // for the run's end, and the settings stay open.
    ASSERT_TRUE(frame->Runs().IsConverting());
    EXPECT_EQ(frame->Button->GetLabel(), "Cancel");
    EXPECT_EQ(frame->StaticTextLabel->GetLabel(), "");
    EXPECT_FALSE(PaneControl<wxButton>("ID_BUTTONCOPY")->IsEnabled());
    ExpectSettingsOpen();
    int gaugeDuringRun = 0;
    ASSERT_TRUE(AtProgress([&] { gaugeDuringRun = frame->Gauge1->GetValue(); }));
    EXPECT_GT(gaugeDuringRun, 0);
    EXPECT_EQ(frame->Gauge1->GetRange(), 2420 * 1610);
    ASSERT_TRUE(WaitForRun());
    EXPECT_GT(duringRun.Beats(), 0);

    ExpectIdleAfterRun();
    EXPECT_TRUE(frame->Runs().Art().complete);
    // Photo's cells take the page font's proportions: 6 pixels wide, as the slider says, and
    // as high as a line of that font is for the width of its characters.
    const CellSteps steps = CellStepsFor(frame->PanelSettings());
    EXPECT_EQ(steps.horizontal, 6);
    EXPECT_GT(steps.vertical, 20);
    EXPECT_EQ(frame->StaticTextLabel->GetLabel(),
              wxString::Format("Resulting number of chars/lines:\nWidth: 400 root-chars/line\nHeight: %d lines",
                               1600 / steps.vertical));
    EXPECT_TRUE(conversionSettings.outputText == EngineText(BigPicture()));
}

// A picture is read on a thread of its own: the window answers meanwhile, Calculate is
// Cancel and the status bar names the file; the picture is then converted. Cancel while a
// picture is read stops waiting for it: the picture and the art kept stay.
TEST_F(ConversionWindowTest, PictureIsReadWhileTheWindowGoesOnAndCancelStopsWaitingForIt)
{
    const wxString small = pictures.WritePng("300x200.png", krevo_test::MixedPicture(300, 200));
    nextPath = small;
    ClickAndWaitForRun(frame->ButtonNew);
    const wxString smallArt = conversionSettings.outputText;
    ASSERT_FALSE(smallArt.empty());

    Heartbeat whileReading([this] { return frame->Opener().IsReading(); });
    nextPath = BigPicture();
    Click(frame->ButtonNew);
    ASSERT_TRUE(frame->Opener().IsReading());
    EXPECT_EQ(frame->Button->GetLabel(), "Cancel");
    EXPECT_EQ(StatusText(), "Reading big.png...");
    ASSERT_TRUE(WaitForRun());
    EXPECT_GT(whileReading.Beats(), 0);
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(2400, 1600));
    EXPECT_TRUE(conversionSettings.outputText == EngineText(BigPicture()));
    const unsigned runs = frame->Runs().RunsStarted();

    // Cancel at once: the reading is not waited for, and what it reads never arrives.
    nextPath = small;
    ClickAndWaitForRun(frame->ButtonNew);
    nextPath = BigPicture();
    Click(frame->ButtonNew);
    ASSERT_TRUE(frame->Opener().IsReading());
    Click(frame->Button);
    EXPECT_FALSE(frame->Opener().IsReading());
    EXPECT_EQ(frame->Button->GetLabel(), "Calculate Krevo-Image");
    EXPECT_EQ(StatusText(), "Opening stopped.");
    EXPECT_TRUE(PumpRunEvents([&] { return !frame->Opener().IsWindingDown(); }, 30000));
    krevo_test::PumpEventsFor(100);
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(300, 200));
    EXPECT_EQ(frame->Runs().RunsStarted(), runs + 1);
    EXPECT_TRUE(conversionSettings.outputText == smallArt);
    EXPECT_EQ(frame->Opener().RecentFiles().GetHistoryFile(0), small);
}

// A picture that cannot be read while the shown one is converted: the shown picture stays,
// and its run, broken off by the reading, starts again and ends.
TEST_F(ConversionWindowTest, PictureThatFailsToOpenDuringARunKeepsThePictureAndItsArtIsFinished)
{
    UseSlowSettings();
    nextPath = BigPicture();
    Click(frame->Button);
    ASSERT_TRUE(WaitForReading());
    ASSERT_TRUE(frame->Runs().IsConverting());
    krevo_test::LogCapture log;
    frame->OpenAndConvert(pictures.WriteFile("words.png", "not a picture\n"));
    EXPECT_TRUE(PumpRunEvents([&] { return !log.errors.empty(); }, 30000));
    ASSERT_TRUE(WaitForRun());
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(2400, 1600));
    EXPECT_TRUE(frame->Runs().Art().complete);
    EXPECT_TRUE(conversionSettings.outputText == EngineText(BigPicture()));
}

TEST_F(ConversionWindowTest, CancelStopsTheRunAndKeepsItsWholeLines)
{
    UseSlowSettings();
    nextPath = BigPicture();
    const unsigned long loads = Loads();
    Click(frame->Button);
    wxString labelAfterCancel;
    ASSERT_TRUE(AtProgress([&] {
        Click(frame->Button);
        labelAfterCancel = frame->Button->GetLabel();
    }));
    // Calculate again at once; the run winds down.
    EXPECT_EQ(labelAfterCancel, "Calculate Krevo-Image");
    ASSERT_TRUE(WaitForRun());

    EXPECT_EQ(selectorCalls, 1);
    ExpectIdleAfterRun();
    EXPECT_FALSE(frame->Runs().Art().complete);
    EXPECT_TRUE(frame->Runs().Art().made);
    // The lines made before the stop, each ended: the start of the complete text.
    const wxString partial = conversionSettings.outputText;
    const wxString whole = EngineText(BigPicture());
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.length(), whole.length());
    EXPECT_TRUE(partial.EndsWith("<br/>"));
    EXPECT_TRUE(whole.StartsWith(partial));
    ExpectDocumentShown(loads);
    EXPECT_EQ(frame->Runs().RunsStarted(), 1u);
}

TEST_F(ConversionWindowTest, PreviewShowsTheTextWhileItGrows)
{
    frame->CheckBoxPre->SetValue(true);
    UseSlowSettings();
    nextPath = HugePicture();
    const unsigned long loads = Loads();
    Click(frame->Button);
    ASSERT_TRUE(WaitForRun());

    ExpectIdleAfterRun();
    // At least one document while the text grew, then the finished one, shown last.
    EXPECT_GE(Loads(), loads + 2);
    ExpectDocumentShown(Loads() - 1);
    EXPECT_TRUE(conversionSettings.outputText == EngineText(HugePicture()));
}

TEST_F(ConversionWindowTest, ClosingTheWindowDuringARunStopsTheRunAndCloses)
{
    UseSlowSettings();
    nextPath = BigPicture();
    Click(frame->Button);
    wxWeakRef<KrevoImgFrame> alive(frame);
    ASSERT_TRUE(AtProgress([&] { frame->Close(); }));
    EXPECT_TRUE(krevo_test::PumpEventsUntil([&] { return !alive; }, 20000));
    if (!alive)
        frame = nullptr;
}

TEST_F(ConversionWindowTest, StartDuringTheStopOfARunReplacesIt)
{
    struct Case {
        const char* name;
        bool openNewImage; // the second request: "Open New Image", else Calculate
    };
    const Case cases[] = {{"calculate", false}, {"open_new_image", true}};
    const wxString small = pictures.WritePng("300x200.png", krevo_test::MixedPicture(300, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh window.
        TearDown();
        SetUp();
        UseSlowSettings();
        const wxString answers[] = {BigPicture(), small};
        frame->SetFileSelector([&](wxWindow*) { return selectorCalls < 2 ? answers[selectorCalls++] : wxString(); });
        const unsigned long loads = Loads();
        Click(frame->Button);
        ASSERT_TRUE(AtProgress([&] {
            Click(frame->Button);
            Click(c.openNewImage ? frame->ButtonNew : frame->Button);
        }));
        ASSERT_TRUE(WaitForRun());
        // Let anything that could still come arrive.
        krevo_test::PumpEventsFor(300);

        // The stopped run left nothing: one document, of the complete art of the new run.
        ExpectIdleAfterRun();
        EXPECT_TRUE(frame->Runs().Art().complete);
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_EQ(frame->Runs().RunsStarted(), 2u);
        EXPECT_EQ(selectorCalls, c.openNewImage ? 2 : 1);
        EXPECT_EQ(frame->Picture().GetWidth(), c.openNewImage ? 300 : 2400);
        EXPECT_TRUE(conversionSettings.outputText == EngineText(c.openNewImage ? small : BigPicture()));
    }
}

TEST_F(ConversionWindowTest, ChangeDuringARunStartsItAgainWithTheChange)
{
    UseSlowSettings();
    nextPath = BigPicture();
    const unsigned long loads = Loads();
    Click(frame->Button);
    ASSERT_TRUE(AtProgress([&] { SelectRadio(frame->RadioButton4); }));
    ASSERT_TRUE(WaitForRun());

    ExpectIdleAfterRun();
    EXPECT_EQ(frame->Runs().RunsStarted(), 2u);
    EXPECT_EQ(frame->PanelSettings().fillChar, L',');
    EXPECT_TRUE(conversionSettings.outputText == EngineText(BigPicture()));
    // Only the second run's art was shown.
    EXPECT_EQ(Loads(), loads + 1);
    ExpectDocumentShown(loads);
}

TEST_F(ConversionWindowTest, ChangeOfASettingThatChangesTheArtMakesItAgain)
{
    nextPath = pictures.WritePng("mixed.png", krevo_test::MixedPicture(300, 200));
    ClickAndWaitForRun(frame->ButtonNew);
    struct Change {
        const char* name;
        std::function<void()> make;
        bool changesTheArt;
    };
    const Change changes[] = {
        {"speed_off", [&] { SetCheckBox(frame->CheckBoxSpeed, false); }, true},
        {"block_mode", [&] { SetCheckBox(frame->CheckBoxCrop, true); }, true},
        {"no_border", [&] { SetCheckBox(frame->CheckBoxBorder, false); }, true},
        {"blur", [&] { SetCheckBox(frame->CheckBoxBlur, true); }, true},
        {"fill_minus", [&] { SelectRadio(frame->RadioButton3); }, true},
        {"tint_33", [&] { MoveSlider(frame->Slider, 33); }, true},
        {"width_135", [&] { MoveSlider(frame->SliderWidth, 135); }, true},
        {"photo", [&] { frame->PictureOptions().ChooseReading(PictureReading::Photo); }, true},
        {"detail_dragged_to_20", [&] { frame->PictureOptions().MoveDetail(20); }, true},
        {"columns_ticked", [&] { frame->SizeOptions().TickColumns(true); }, true},
        {"columns_60", [&] { frame->SizeOptions().EnterColumns(60); }, true},
        {"split_at_800", [&] {
             frame->SpinCtrlSplit->SetValue(800);
             SetCheckBox(frame->CheckBoxSplit, true);
         }, true},
        {"target_telegram", [&] { frame->Art().ChooseTarget(6); }, true},
        {"show_preview", [&] { SetCheckBox(frame->CheckBoxPre, true); }, false},
        // Photo is read for the ground the art is seen on.
        {"dark_background", [&] { frame->Art().TickDark(!frame->Art().DarkBackground()); }, true},
        {"preserve_aspect_off", [&] { SetCheckBox(frame->CheckBoxAR, false); }, false},
        {"box_2", [&] { frame->Art().ChooseBox(2); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const unsigned runs = frame->Runs().RunsStarted();
        const wxString before = conversionSettings.outputText;
        change.make();
        ASSERT_TRUE(WaitForRun());
        EXPECT_EQ(frame->Runs().RunsStarted(), runs + (change.changesTheArt ? 1 : 0));
        EXPECT_FALSE(frame->Runs().IsConverting());
        EXPECT_TRUE(frame->Runs().Art().complete);
        EXPECT_TRUE(StatusText().StartsWith("Finished: 100% - ")) << StatusText().utf8_string();
        if (!change.changesTheArt) {
            EXPECT_TRUE(conversionSettings.outputText == before);
        }
        EXPECT_TRUE(conversionSettings.outputText == EngineTextForThePanel());
    }
}

TEST_F(ConversionWindowTest, DraggedSliderOrTypedNumberStartsOneRunOnceItRests)
{
    nextPath = pictures.WritePng("mixed.png", krevo_test::MixedPicture(300, 200));
    ClickAndWaitForRun(frame->ButtonNew);
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    frame->SizeOptions().TickColumns(true);
    ASSERT_TRUE(WaitForRun());
    // Longer than the pumping between two steps can take on a busy machine.
    frame->Runs().SetSettleTime(1500);
    struct Case {
        const char* name;
        std::function<void(int)> step;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"detail_slider", [&](int value) { frame->PictureOptions().MoveDetail(value); }, {30, 40, 50, 60, 70}},
        {"columns_typed", [&](int value) { frame->SizeOptions().EnterColumns(value); }, {1, 12, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned runs = frame->Runs().RunsStarted();
        // Each step comes well within the time a change takes to settle.
        for (int value : c.values) {
            c.step(value);
            krevo_test::PumpEventsFor(40);
        }
        EXPECT_EQ(frame->Runs().RunsStarted(), runs);
        EXPECT_TRUE(frame->Runs().IsSettling());
        ASSERT_TRUE(WaitForRun());
        EXPECT_EQ(frame->Runs().RunsStarted(), runs + 1);
        ExpectIdleAfterRun();
        EXPECT_TRUE(conversionSettings.outputText == EngineTextForThePanel());
    }
    EXPECT_EQ(frame->PanelSettings().detail, 70);
    EXPECT_EQ(frame->PanelSettings().columns, 120);
}

TEST_F(ConversionWindowTest, ChangesWithoutAPictureStartNoRun)
{
    SetCheckBox(frame->CheckBoxBorder, false);
    MoveSlider(frame->Slider, 30);
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    krevo_test::PumpEventsFor(400);
    EXPECT_EQ(frame->Runs().RunsStarted(), 0u);
    EXPECT_FALSE(frame->Runs().IsConverting());
    EXPECT_EQ(selectorCalls, 0);
    EXPECT_EQ(StatusText(), "");
}

TEST_F(ConversionWindowTest, OverlongLineIsReportedAndTheRunStops)
{
    PanelSettings settings;
    settings.blockMode = true;
    settings.split = true;
    settings.splitMaximum = 10;
    ApplySettings(settings);
    nextPath = pictures.WritePng("mixed.png", krevo_test::MixedPicture(160, 100));
    const unsigned long loads = Loads();
    ClickAndWaitForRun(frame->Button);

    ExpectIdleAfterRun(true);
    const wxString text = conversionSettings.outputText;
    // The first line is too long: it stays, without line break and without boxes.
    EXPECT_EQ(text.Find("<br/>"), wxNOT_FOUND);
    EXPECT_GT(text.length(), 10u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error during Conversion");
    // Told once the run has ended, over the window that shows what it made.
    EXPECT_FALSE(messages[0].duringRun);
    const int length = static_cast<int>(text.length());
    EXPECT_EQ(messages[0].text,
              wxString::Format("While trying to split this Krevo-Image every 10 chars\nan error occured. The current "
                               "line is %d long.\nThis is above the maximum set by the user.\nPlease adapt your "
                               "setting to save %d chars by setting\nwidth/height or number of Krevos.\nConversion "
                               "will be aborted.",
                               length, length - 10));
    ExpectDocumentShown(loads);

    // The next run starts afresh and, with a maximum that every line keeps, makes boxes.
    frame->SpinCtrlSplit->SetValue(5000);
    ClickAndWaitForRun(frame->Button);
    ExpectIdleAfterRun();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(conversionSettings.outputText.StartsWith("Profile InputBox 1:<br/>" + text + "<br/>"));
}

} // namespace
