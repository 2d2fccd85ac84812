// The Size group from the real window: Columns and Rows give the art that size, the estimate
// label says beforehand what the run then makes, and the characters with the marks are
// told for as long as the panel stays as it was for the run: not while a change waits to
// make the art again, and the new art's once it has.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "engine/convert_picture.h"
#include "engine/run_settings.h"
#include "status/status_text.h"
#include "support/gui_test_util.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/picture_group.h"
#include "ui/run_controller.h"
#include "ui/size_group.h"

namespace {

using krevo_test::FrameTest;

class SizeGroupTest : public FrameTest {
protected:
    // Right after a change, while the art is not yet made again with it (the change
    // settling, or its run going on), no count is told. A small picture's run may be over
    // by the time the change's queued calls have run.
    void ExpectNoCountUntilTheArtFollows()
    {
        wxTheApp->ProcessPendingEvents();
        if (frame->Runs().IsSettling() || frame->Runs().IsConverting()) {
            EXPECT_EQ(Characters(), "");
        }
    }

    wxString Characters() const { return PaneControl<wxStaticText>("ID_STATICTEXTCHARACTERS")->GetLabel(); }

    // Columns (or Rows) set to `value` as a user sets them: the number entered, then the
    // box ticked; kNoSize unticks the box and leaves the number.
    void SetColumns(int value)
    {
        if (value != kNoSize)
            frame->SizeOptions().EnterColumns(value);
        frame->SizeOptions().TickColumns(value != kNoSize);
    }
    void SetRows(int value)
    {
        if (value != kNoSize)
            frame->SizeOptions().EnterRows(value);
        frame->SizeOptions().TickRows(value != kNoSize);
    }
};

TEST_F(SizeGroupTest, ColumnsAndRowsSizeTheArtAsTheEstimateSays)
{
    const wxImage image = krevo_test::MixedPicture(600, 400);
    nextPath = pictures.WritePng("mixed.png", image);
    // Block Mode keeps every cell of a line, so a line shows the whole row of the grid.
    frame->CheckBoxCrop->SetValue(true);
    const struct {
        int columns;
        int rows;
        bool reachable; // the border's cells alone are fewer
    } cases[] = {
        {60, kNoSize, true},
        {kNoSize, 8, true},
        {45, 30, true},  // the columns bind
        {200, 5, true},  // the rows bind
        {1, kNoSize, false},  // the white border alone is wider than one cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "columns " << c.columns << ", rows " << c.rows);
        SetColumns(c.columns);
        SetRows(c.rows);
        EXPECT_EQ(PaneControl<wxSpinCtrl>("ID_SPINCTRLCOLUMNS")->IsEnabled(), c.columns != kNoSize);
        EXPECT_EQ(PaneControl<wxSpinCtrl>("ID_SPINCTRLROWS")->IsEnabled(), c.rows != kNoSize);
        EXPECT_EQ(frame->PanelSettings().columns, c.columns);
        EXPECT_EQ(frame->PanelSettings().rows, c.rows);
        frame->SetPicture(image);
        const wxString estimate = frame->StaticTextLabel->GetLabel();

        ClickAndWaitForRun(frame->Button);
        const wxString text = conversionSettings.outputText;
        const std::vector<wxString> lines = krevo_test::SplitLines(text);
        ASSERT_FALSE(lines.empty());
        const size_t cells = krevo_test::SplitCells(lines[0]).size();
        for (const wxString& line : lines)
            EXPECT_EQ(krevo_test::SplitCells(line).size(), cells);
        EXPECT_EQ(estimate, wxString::Format("Resulting number of chars/lines:\nWidth: %zu root-chars/line\n"
                                             "Height: %zu lines",
                                             cells, lines.size()));
        if (c.reachable) {
            if (c.columns != kNoSize) {
                EXPECT_LE(cells, static_cast<size_t>(c.columns));
            }
            if (c.rows != kNoSize) {
                EXPECT_LE(lines.size(), static_cast<size_t>(c.rows));
            }
            // One of the two is met exactly: the art is as large as both allow.
            EXPECT_TRUE(cells == static_cast<size_t>(c.columns) || lines.size() == static_cast<size_t>(c.rows));
        }

        // The window's art is the engine's for the panel's settings.
        RunObserver quiet;
        EXPECT_EQ(text, ConvertPicture(image, frame->PanelSettings(), 2, quiet).text);
    }
}

TEST_F(SizeGroupTest, CharactersWithTheMarksAreToldWhileThePanelIsAsForTheRun)
{
    nextPath = pictures.WritePng("mixed.png", krevo_test::MixedPicture(300, 200));
    SetColumns(40);
    // The tint counts from its first move on (before, the slider's position is not read).
    MoveSlider(frame->Slider, 28);
    EXPECT_EQ(Characters(), "");
    ClickAndWaitForRun(frame->Button);
    const krevo_test::TextCounts counts = krevo_test::CountText(conversionSettings.outputText);
    const wxString told = FormatCount(static_cast<double>(counts.chars)) + " characters with the marks";
    EXPECT_EQ(Characters(), told);

    // A change of any setting makes the count the last run's no more, until the art is made
    // again with it; changed back, the art and its count are the first run's again.
    const wxString first = conversionSettings.outputText;
    const auto changes = {
        std::function<void(bool)>([&](bool changed) { MoveSlider(frame->Slider, changed ? 30 : 28); }),
        std::function<void(bool)>(
            [&](bool changed) { SetColumns(changed ? 41 : 40); }),
        std::function<void(bool)>([&](bool changed) { SetCheckBox(frame->CheckBoxBorder, !changed); }),
        std::function<void(bool)>([&](bool changed) {
            frame->PictureOptions().ChooseReading(changed ? PictureReading::Photo : PictureReading::AsDrawn);
        }),
        std::function<void(bool)>([&](bool changed) { SelectRadio(changed ? frame->RadioButton3 : frame->RadioButton1); }),
    };
    int step = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(::testing::Message() << "change " << step++);
        const unsigned runs = frame->Runs().RunsStarted();
        change(true);
        ExpectNoCountUntilTheArtFollows();
        ASSERT_TRUE(WaitForRun());
        EXPECT_EQ(frame->Runs().RunsStarted(), runs + 1);
        EXPECT_FALSE(conversionSettings.outputText == first);
        const krevo_test::TextCounts changedCounts = krevo_test::CountText(conversionSettings.outputText);
        EXPECT_EQ(Characters(),
                  FormatCount(static_cast<double>(changedCounts.chars)) + " characters with the marks");
        change(false);
        ExpectNoCountUntilTheArtFollows();
        ASSERT_TRUE(WaitForRun());
        EXPECT_EQ(frame->Runs().RunsStarted(), runs + 2);
        EXPECT_TRUE(conversionSettings.outputText == first);
        EXPECT_EQ(Characters(), told);
    }
}

} // namespace

namespace {

// A picture one pixel wide at 200 columns would be scaled to 1180 x 23,600,000 pixels:
// the status bar says so when the panel changes to that size, Calculate says so in a box,
// and nothing is converted; with Columns off, the picture converts.
TEST_F(SizeGroupTest, SizePastTheScalingLimitIsRefusedWithAMessage)
{
    wxImage thread(1, 20000);
    frame->SetPicture(thread);
    SetColumns(200);
    ASSERT_TRUE(WaitForRun());
    EXPECT_NE(StatusText().Find("1180 x 23600000 pixels"), wxNOT_FOUND) << StatusText();
    EXPECT_TRUE(messages.empty());
    Click(frame->Button);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.Find("1180 x 23600000 pixels"), wxNOT_FOUND) << messages[0].text;
    EXPECT_EQ(messages[0].caption, "Size in characters");
    EXPECT_FALSE(messages[0].duringRun);
    EXPECT_TRUE(conversionSettings.outputText.empty());
    EXPECT_FALSE(frame->Runs().IsConverting());
    EXPECT_TRUE(PaneControl<wxCheckBox>("ID_CHECKBOXCOLUMNS")->IsEnabled());
    // No size is shown for it.
    EXPECT_EQ(frame->StaticTextLabel->GetLabel(), "Resulting number of chars/lines:\nnone: the size asked for is too large");

    SetColumns(kNoSize);
    ASSERT_TRUE(WaitForRun());
    ClickAndWaitForRun(frame->Button);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(krevo_test::SplitLines(conversionSettings.outputText).size(), 20000u / 20 + 1);
}

} // namespace
