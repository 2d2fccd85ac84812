// Conversions driven from the real window: the result against the engine run directly,
// the document in the preview, progress and counters, stopping a run, a start refused
// while a stopped run winds down, and the over-long line message.
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "engine/conversion_settings.h"
#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"

namespace {

using krevo_test::CountText;
using krevo_test::FrameTest;
using krevo_test::PageTextOf;
using krevo_test::PanelSettings;
using krevo_test::SplitCells;
using krevo_test::SplitLines;
using krevo_test::TextCounts;

const wxString kSuffix = wxString(L"\u033F\u0308\u033F");

using krevo_test::FinishedStatusFor;

// A run stopped within its first row: the cells before the one at which the stop was
// seen are those of the complete line; that last cell had its first fitting pass only, so
// its marks are the first of the complete cell's; fewer cells than the complete line.
::testing::AssertionResult IsStoppedPartOf(const wxString& partial, const wxString& line)
{
    const std::vector<wxString> part = SplitCells(partial);
    const std::vector<wxString> whole = SplitCells(line);
    if (part.empty() || part.size() >= whole.size())
        return ::testing::AssertionFailure() << part.size() << " cells of " << whole.size();
    for (size_t i = 0; i + 1 < part.size(); ++i) {
        if (part[i] != whole[i])
            return ::testing::AssertionFailure() << "cell " << i << " differs";
    }
    // The top-edge suffix follows the marks in both.
    wxString last = part.back();
    wxString complete = whole[part.size() - 1];
    const bool suffix = last.EndsWith(kSuffix, &last);
    if (complete.EndsWith(kSuffix, &complete) != suffix || !complete.StartsWith(last))
        return ::testing::AssertionFailure() << "the last cell is not the start of the complete one";
    return ::testing::AssertionSuccess() << part.size() << " cells";
}

class ConversionWindowTest : public FrameTest {
protected:
    // The controls that a run disables.
    std::vector<wxWindow*> RunControls() const
    {
        return {frame->Slider,    frame->SliderWidth,   frame->SliderHeight,
                frame->ButtonNew, frame->SpinCtrlSplit, frame->CheckBoxSplit};
    }

    // The window as a finished run leaves it, whatever ended the run; a run that a line
    // too long for the split maximum stopped says so.
    void ExpectIdleAfterRun(bool stoppedByLongLine = false)
    {
        EXPECT_FALSE(frame->IsConverting());
        EXPECT_EQ(frame->Button->GetLabel(), "Calculate Krevo-Image");
        for (wxWindow* control : RunControls())
            EXPECT_TRUE(control->IsEnabled()) << control->GetName().utf8_string();
        EXPECT_EQ(frame->Gauge1->GetValue(), frame->Gauge1->GetRange());
        const TextCounts counts = CountText(conversionSettings.outputText);
        EXPECT_EQ(conversionSettings.markCount, static_cast<double>(counts.marks));
        EXPECT_EQ(conversionSettings.charCount, static_cast<double>(counts.chars));
        if (stoppedByLongLine) {
            EXPECT_EQ(StatusText(), krevo_test::StoppedStatusFor(counts));
            return;
        }
        // A mostly solid picture adds a hint after the counts (see PictureGroupTest).
        const wxString finished = FinishedStatusFor(counts);
        EXPECT_TRUE(StatusText() == finished || StatusText() == finished + krevo_test::kMostlySolidHint)
            << StatusText().utf8_string();
    }

    // Waits for the document of the last run and compares the page with the text.
    void ExpectDocumentShown(unsigned long loadsBefore)
    {
        ASSERT_TRUE(Preview() && Preview()->GetWebView()) << "no web view";
        ASSERT_TRUE(WaitForDocument(loadsBefore)) << "the document did not load";
        const wxString page = ShownPageText();
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(page, PageTextOf(conversionSettings.outputText));
    }

    unsigned long Loads() const { return Preview() ? Preview()->GetLoadCount() : 0; }

    // A picture big enough that a run is still going at its first tick.
    wxString BigPicture() { return pictures.WritePng("big.png", krevo_test::MixedPicture(2000, 1500)); }

    // The first line of the complete result for the big picture with `settings`: the
    // first row of cells only depends on the picture's top 20 rows.
    wxString FirstLineOfBigPicture(const PanelSettings& settings)
    {
        const wxImage top = wxImage(BigPicture()).GetSubImage(wxRect(0, 0, 2000, 20));
        const std::vector<wxString> lines = SplitLines(RunReference(top, settings).text);
        return lines.empty() ? wxString() : lines[0];
    }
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
        Click(frame->ButtonNew);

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
    Click(frame->Button);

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

TEST_F(ConversionWindowTest, ControlsDuringARun)
{
    // A first, quick run leaves an estimate label behind.
    nextPath = pictures.WritePng("small.png", krevo_test::MixedPicture(60, 40));
    Click(frame->Button);
    ASSERT_FALSE(frame->StaticTextLabel->GetLabel().empty());

    struct Seen {
        bool called = false;
        wxString label;
        bool converting = false;
        std::vector<bool> runControlsEnabled;
        bool optionsEnabled = false;
        wxString estimate;
        wxString status;
        int gauge = 0;
        int selectorCallsAfterOpen = -1;
        wxString labelAfterStop;
        std::vector<bool> runControlsEnabledAfterStop;
        bool convertingAfterStop = false;
    };
    // Shared with the call, which must not outlive its state if no tick ever runs it.
    auto seenPtr = std::make_shared<Seen>();
    Seen& seen = *seenPtr;
    nextPath = BigPicture();
    const int callsBefore = selectorCalls;
    frame->CallAfter([this, seenPtr] {
        Seen& seen = *seenPtr;
        seen.called = true;
        seen.label = frame->Button->GetLabel();
        seen.converting = frame->IsConverting();
        for (wxWindow* control : RunControls())
            seen.runControlsEnabled.push_back(control->IsEnabled());
        seen.optionsEnabled = frame->CheckBoxSpeed->IsEnabled() && frame->CheckBoxPre->IsEnabled() &&
                              frame->CheckBoxCrop->IsEnabled() && frame->RadioButton2->IsEnabled();
        seen.estimate = frame->StaticTextLabel->GetLabel();
        seen.status = StatusText();
        seen.gauge = frame->Gauge1->GetValue();
        // Opening a picture is not possible while the button is disabled.
        wxCommandEvent open(wxEVT_BUTTON, KrevoImgFrame::ID_BUTTONNEW);
        frame->OnButtonNewClick(open);
        seen.selectorCallsAfterOpen = selectorCalls;
        // The stop request gives the window its idle look at once.
        Click(frame->Button);
        seen.labelAfterStop = frame->Button->GetLabel();
        for (wxWindow* control : RunControls())
            seen.runControlsEnabledAfterStop.push_back(control->IsEnabled());
        seen.convertingAfterStop = frame->IsConverting();
    });
    Click(frame->ButtonNew);

    ASSERT_TRUE(seen.called);
    EXPECT_EQ(seen.label, "Cancel");
    EXPECT_TRUE(seen.converting);
    EXPECT_EQ(seen.runControlsEnabled, std::vector<bool>(6, false));
    EXPECT_TRUE(seen.optionsEnabled);
    EXPECT_EQ(seen.estimate, "");
    EXPECT_TRUE(seen.status.StartsWith("Working: ")) << seen.status.utf8_string();
    EXPECT_GT(seen.gauge, 0);
    EXPECT_EQ(seen.selectorCallsAfterOpen, callsBefore + 1);
    EXPECT_EQ(seen.labelAfterStop, "Calculate Krevo-Image");
    EXPECT_EQ(seen.runControlsEnabledAfterStop, std::vector<bool>(6, true));
    EXPECT_TRUE(seen.convertingAfterStop);
    ExpectIdleAfterRun();
    EXPECT_EQ(frame->StaticTextLabel->GetLabel(),
              "Resulting number of chars/lines:\nWidth: 333 root-chars/line\nHeight: 75 lines");
}

TEST_F(ConversionWindowTest, StopDuringARunShowsThePartialResult)
{
    PanelSettings settings;
    settings.speed = false;
    ApplySettings(settings);
    nextPath = BigPicture();
    const unsigned long loads = Loads();
    // Waits in the queue until the run's first tick lets events run.
    QueueClick(frame->Button);
    Click(frame->Button);

    ASSERT_EQ(selectorCalls, 1);
    ExpectIdleAfterRun();
    EXPECT_TRUE(StatusText().StartsWith("Finished: 100% - ")) << StatusText().utf8_string();
    EXPECT_EQ(frame->Gauge1->GetRange(), 2020 * 1510);
    const wxString partial = conversionSettings.outputText;
    // Stopped within the first row: the row is closed without a line break.
    EXPECT_FALSE(partial.empty());
    EXPECT_EQ(partial.Find("<br/>"), wxNOT_FOUND);
    ExpectDocumentShown(loads);

    EXPECT_TRUE(IsStoppedPartOf(partial, FirstLineOfBigPicture(settings)));
}

TEST_F(ConversionWindowTest, PreviewShowsTheTextWhileItGrows)
{
    frame->CheckBoxPre->SetValue(true);
    nextPath = pictures.WritePng("preview.png", krevo_test::MixedPicture(400, 300));
    const unsigned long loads = Loads();
    // At the first tick, let more time pass than the preview waits between two documents,
    // then stop: the cell that follows must bring a preview.
    frame->CallAfter([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Click(frame->Button);
    });
    Click(frame->Button);

    ExpectIdleAfterRun();
    // The preview and the finished document.
    EXPECT_EQ(Loads(), loads + 2);
    ExpectDocumentShown(loads + 1);
}

TEST_F(ConversionWindowTest, ClosingTheWindowDuringARunStopsItAndClosesAfterwards)
{
    nextPath = BigPicture();
    wxWeakRef<KrevoImgFrame> alive(frame);
    frame->CallAfter([this] { frame->Close(); });
    Click(frame->Button);

    // The run stopped within its first row and wound down with its window still there.
    ASSERT_TRUE(alive);
    EXPECT_FALSE(frame->IsConverting());
    EXPECT_FALSE(conversionSettings.outputText.empty());
    EXPECT_EQ(conversionSettings.outputText.Find("<br/>"), wxNOT_FOUND);
    // Then the window goes.
    EXPECT_TRUE(krevo_test::PumpEventsUntil([&] { return !alive; }, 5000));
    if (!alive)
        frame = nullptr;
}

TEST_F(ConversionWindowTest, StartWhileAStoppedRunWindsDownIsRefused)
{
    struct Case {
        const char* name;
        bool openNewImage; // the second request: "Open New Image", else Calculate
    };
    const Case cases[] = {{"calculate", false}, {"open_new_image", true}};
    PanelSettings settings;
    settings.speed = false;
    const wxString big = BigPicture();
    const wxString small = pictures.WritePng("300x200.png", krevo_test::MixedPicture(300, 200));
    const wxString firstLine = FirstLineOfBigPicture(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh window.
        TearDown();
        SetUp();
        ApplySettings(settings);
        const wxString answers[] = {big, small};
        frame->SetFileSelector([&](wxWindow*) { return selectorCalls < 2 ? answers[selectorCalls++] : wxString(); });
        const unsigned long loads = Loads();
        QueueClick(frame->Button);
        QueueClick(c.openNewImage ? frame->ButtonNew : frame->Button);
        Click(frame->Button);
        // Let anything that could still come arrive.
        krevo_test::PumpEventsFor(300);

        ExpectIdleAfterRun();
        const wxString partial = conversionSettings.outputText;
        EXPECT_EQ(partial.Find("<br/>"), wxNOT_FOUND);
        EXPECT_TRUE(IsStoppedPartOf(partial, firstLine));
        // One document for the one run.
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_EQ(selectorCalls, c.openNewImage ? 2 : 1);
        EXPECT_EQ(frame->Picture().GetWidth(), c.openNewImage ? 300 : 2000);
        EXPECT_FALSE(conversionSettings.askForImage);

        // The window is usable afterwards: a click converts the picture shown.
        Click(frame->Button);
        ExpectIdleAfterRun();
        const wxString text = conversionSettings.outputText;
        EXPECT_EQ(selectorCalls, c.openNewImage ? 2 : 1);
        if (c.openNewImage)
            EXPECT_TRUE(text == RunReference(wxImage(small), settings).text);
        else
            EXPECT_TRUE(text.StartsWith(firstLine + "<br/>"));
    }
}

TEST_F(ConversionWindowTest, SpeedModeSolidCellsShareTheTextBuiltAtTheFirst)
{
    // 400 x 40 without border: two rows of 67 cells (x = 0, 6, ..., 396). Upper row black
    // at x < 200 (solid cells 0..30), lower row black at x >= 200 (solid cells 34..63);
    // white cells are blank, cells 64..66 reach past the edge.
    PanelSettings settings;
    settings.border = false;
    settings.blockMode = true;
    ApplySettings(settings);
    nextPath = pictures.WritePng("halves.png", krevo_test::HalvesPicture(400, 40));
    // The fill character changes at the first tick, which comes within the upper row.
    auto cellsBeforeChange = std::make_shared<size_t>(0);
    frame->RadioButton4->CallAfter([this, cellsBeforeChange] {
        *cellsBeforeChange = SplitCells(conversionSettings.outputText).size();
        SelectRadio(frame->RadioButton4);
    });
    Click(frame->Button);

    ExpectIdleAfterRun();
    EXPECT_EQ(conversionSettings.fillChar, L',');
    const std::vector<wxString> lines = SplitLines(conversionSettings.outputText);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<wxString> upper = SplitCells(lines[0]);
    const std::vector<wxString> lower = SplitCells(lines[1]);
    ASSERT_EQ(upper.size(), 67u);
    ASSERT_EQ(lower.size(), 67u);

    ASSERT_LT(*cellsBeforeChange, upper.size());
    // Built at the first cell with the fill character of that moment.
    const wxString solid = upper[0];
    EXPECT_EQ(solid[0], *cellsBeforeChange > 0 ? L'.' : L',');
    EXPECT_TRUE(solid.EndsWith(kSuffix)) << solid.utf8_string();
    EXPECT_GT(solid.length(), 1 + kSuffix.length());
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(upper[i], solid) << "upper " << i;
    for (int i = 34; i <= 63; ++i)
        EXPECT_EQ(lower[i], solid) << "lower " << i;
    // Written after the change: blank and edge cells of the lower row.
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(lower[i], ",") << "lower " << i;
    for (int i = 64; i <= 66; ++i)
        EXPECT_EQ(lower[i], ",") << "lower " << i;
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
    Click(frame->Button);

    ExpectIdleAfterRun(true);
    const wxString text = conversionSettings.outputText;
    // The first line is too long: it stays, without line break and without boxes.
    EXPECT_EQ(text.Find("<br/>"), wxNOT_FOUND);
    EXPECT_GT(text.length(), 10u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error during Conversion");
    EXPECT_TRUE(messages[0].duringRun);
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
    Click(frame->Button);
    ExpectIdleAfterRun();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(conversionSettings.outputText.StartsWith("Profile InputBox 1:<br/>" + text + "<br/>"));
}

} // namespace
