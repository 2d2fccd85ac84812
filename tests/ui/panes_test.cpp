// The panes on their own, in a plain frame: what a user does with a control is reported
// once, as a change made at once or as one that moves (the art follows once it rests); a
// state put on a pane is not reported at all, and reads back as it was put.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "support/gui_test_util.h"
#include "ui/art_bar.h"
#include "ui/form_controls.h"
#include "ui/panel_state.h"
#include "ui/picture_group.h"
#include "ui/settings_panel.h"
#include "ui/size_group.h"

namespace {

// Every field away from its first-start value.
PanelState ChangedState()
{
    // Starts from a default-constructed state, which the second test treats as what the panes read
    // at first start, and moves every field away from it so a field that fails to round-trip shows
    // up.
    PanelState s;
    s.fill = 2;
    s.blockMode = true;
    s.tintPosition = 31;
    s.tintMoved = true;
    // Width 120 and height 150 with Preserve aspect off are the sizes whose labels the second test
    // expects to read 33% and 66%.
    s.widthSlider = 120;
    s.heightSlider = 150;
    s.preserveAspect = false;
    s.border = false;
    s.blur = true;
    s.split = true;
    s.splitMaximum = 800;
    s.speedMode = false;
    s.showPreview = true;
    s.reading = PictureReading::BlackAndWhite;
    s.invert = true;
    s.detail = 20;
    s.threshold = 37;
    s.automaticThreshold = false;
    s.columnsOn = true;
    s.columns = 77;
    s.rowsOn = true;
    s.rows = 33;
    s.target = kCustomTargetIndex;
    s.customCharacters = 640;
    s.darkBackground = true;
    return s;
}

// Compares field by field with EXPECT_EQ, so each differing field is reported on its own instead
// of the check stopping at the first.
void ExpectSameState(const PanelState& a, const PanelState& b)
{
    EXPECT_EQ(a.fill, b.fill);
    EXPECT_EQ(a.blockMode, b.blockMode);
    EXPECT_EQ(a.tintPosition, b.tintPosition);
    EXPECT_EQ(a.tintMoved, b.tintMoved);
    EXPECT_EQ(a.widthSlider, b.widthSlider);
    EXPECT_EQ(a.heightSlider, b.heightSlider);
    EXPECT_EQ(a.preserveAspect, b.preserveAspect);
    EXPECT_EQ(a.border, b.border);
    EXPECT_EQ(a.blur, b.blur);
    EXPECT_EQ(a.split, b.split);
    EXPECT_EQ(a.splitMaximum, b.splitMaximum);
    EXPECT_EQ(a.speedMode, b.speedMode);
    EXPECT_EQ(a.showPreview, b.showPreview);
    EXPECT_EQ(a.reading, b.reading);
    EXPECT_EQ(a.invert, b.invert);
    EXPECT_EQ(a.detail, b.detail);
    EXPECT_EQ(a.automaticThreshold, b.automaticThreshold);
    // While Automatic is ticked the slider shows the picture's own threshold.
    if (!a.automaticThreshold) {
        EXPECT_EQ(a.threshold, b.threshold);
    }
    EXPECT_EQ(a.columnsOn, b.columnsOn);
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.rowsOn, b.rowsOn);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.customCharacters, b.customCharacters);
    EXPECT_EQ(a.darkBackground, b.darkBackground);
}

// Builds the four panes in a bare frame and routes every callback into `reports` as a word, so a
// test can see how many reports an action raised and of which kind.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new wxFrame(nullptr, wxID_ANY, "panes");
        // The picture and size groups are children of the settings panel, while the art bar sits
        // directly on the frame; `names` holds the controls the tests later read directly.
        settings = new SettingsPanel(host, names);
        picture = new PictureGroup(settings);
        size = new SizeGroup(settings);
        art = new ArtBar(host);
        // Any SettingChange other than Made is recorded as "moving".
        const auto count = [this](SettingChange change) {
            reports.push_back(change == SettingChange::Made ? "made" : "moving");
        };
        settings->onChanged = count;
        picture->onChanged = count;
        size->onChanged = count;
        art->onChanged = count;
        // The art bar's other callbacks each push their own word, so the tests can tell which
        // callback fired and not only that one did.
        art->onTargetChosen = [this] { reports.push_back("target"); };
        art->onDarkChanged = [this] { reports.push_back("dark"); };
        art->onCopy = [this] { reports.push_back("copy"); };
        art->onSaveAs = [this] { reports.push_back("save"); };
        art->onUseFittingColumns = [this] { reports.push_back("fit"); };
        host->Show(true);
        // Drains the events raised by showing the frame before a test starts clearing and counting
        // reports.
        krevo_test::PumpEventsFor(50);
    }

    void TearDown() override
    {
        // A top-level window's Destroy is carried out later, at idle, so the weak reference is
        // watched until it clears, for at most 5000, before the next test builds its frame.
        wxWeakRef<wxFrame> alive(host);
        host->Destroy();
        krevo_test::PumpEventsUntil([&] { return !alive; }, 5000);
    }

    // Each pane writes only its own fields into the one state, so the order of the reads does not
    // matter.
    PanelState ReadAll() const
    {
        PanelState state;
        settings->ReadState(state);
        picture->ReadState(state);
        size->ReadState(state);
        art->ReadState(state);
        return state;
    }

    void ApplyAll(const PanelState& state)
    {
        settings->ApplyState(state);
        picture->ApplyState(state);
        size->ApplyState(state);
        art->ApplyState(state);
    }

    wxFrame* host = nullptr;
    FormControls names;
    SettingsPanel* settings = nullptr;
    PictureGroup* picture = nullptr;
    SizeGroup* size = nullptr;
    ArtBar* art = nullptr;
    std::vector<std::string> reports;
};

TEST_F(PaneTest, EachUserActionIsReportedOnceAsItsKindOfChange)
{
    const struct {
        const char* name;
        std::function<void()> act;
        const char* report;
    } actions[] = {
        {"reading", [&] { picture->ChooseReading(PictureReading::Photo); }, "made"},
        {"invert", [&] { picture->TickInvert(true); }, "made"},
        {"automatic", [&] { picture->TickAutomatic(false); }, "made"},
        {"detail", [&] { picture->MoveDetail(20); }, "moving"},
        {"threshold", [&] { picture->MoveThreshold(40); }, "moving"},
        {"columns_ticked", [&] { size->TickColumns(true); }, "made"},
        {"rows_ticked", [&] { size->TickRows(true); }, "made"},
        {"columns_entered", [&] { size->EnterColumns(60); }, "moving"},
        {"rows_entered", [&] { size->EnterRows(30); }, "moving"},
        {"target", [&] { art->ChooseTarget(kCustomTargetIndex); }, "target"},
        {"custom_count", [&] { art->EnterCustomCharacters(150); }, "moving"},
        {"dark", [&] { art->TickDark(true); }, "dark"},
        {"copy", [&] { art->ClickCopy(); }, "copy"},
        {"save", [&] { art->ClickSaveAs(); }, "save"},
        {"fit", [&] { art->ClickFittingColumns(); }, "fit"},
    };
    // Clearing before each action lets the vector comparison prove that exactly one report came,
    // and that it was of the expected kind.
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        reports.clear();
        action.act();
        EXPECT_EQ(reports, std::vector<std::string>{action.report});
    }
    // The box chosen for Copy is no setting: nothing is reported.
    reports.clear();
    // Done after the loop so its report, had there been one, could not be mistaken for one of the
    // loop's actions.
    art->ChooseBox(0);
    EXPECT_TRUE(reports.empty());
    // Each action's value is in the panes' state.
    const PanelState state = ReadAll();
    // Every action touched a different field, so the values of all of them are still in place
    // together after the whole loop.
    EXPECT_EQ(state.reading, PictureReading::Photo);
    EXPECT_TRUE(state.invert);
    EXPECT_FALSE(state.automaticThreshold);
    EXPECT_EQ(state.detail, 20);
    EXPECT_EQ(state.threshold, 40);
    EXPECT_TRUE(state.columnsOn && state.rowsOn);
    EXPECT_EQ(state.columns, 60);
    EXPECT_EQ(state.rows, 30);
    EXPECT_EQ(state.target, kCustomTargetIndex);
    EXPECT_EQ(state.customCharacters, 150);
    EXPECT_TRUE(state.darkBackground);
}

TEST_F(PaneTest, StatePutOnThePanesIsNotReportedAndReadsBackAsPut)
{
    // With nothing applied yet, the panes must read as the default state.
    ExpectSameState(ReadAll(), PanelState());
    const PanelState changed = ChangedState();
    ApplyAll(changed);
    // Applying a state goes through the same controls a user changes, yet none of the callbacks
    // may fire.
    EXPECT_TRUE(reports.empty());
    ExpectSameState(ReadAll(), changed);
    // The tint's label shows the position put, and the labels of the sizes their shares.
    EXPECT_EQ(names.StaticText->GetLabel(), "31");
    EXPECT_EQ(names.StaticTextWidth->GetLabel(), "Width   33%");
    EXPECT_EQ(names.StaticTextHeight->GetLabel(), "Height 66%");

    // Applying the defaults afterwards checks that the panes also go back, without reports, and
    // not only away from their first-start values.
    ApplyAll(PanelState());
    EXPECT_TRUE(reports.empty());
    ExpectSameState(ReadAll(), PanelState());
}

TEST_F(PaneTest, TintCountsAsLetGoAndSizesFollowEachOtherWithPreserveAspect)
{
    // While the tint slider is held the state keeps the position last let go.
    names.Slider->SetValue(33);
    // wxSlider::SetValue raises no event, so until TakeTint is called the state keeps its start
    // position and tintMoved stays false.
    EXPECT_EQ(ReadAll().tintPosition, kTintStartPosition);
    EXPECT_FALSE(ReadAll().tintMoved);
    settings->TakeTint();
    EXPECT_EQ(ReadAll().tintPosition, 33);
    EXPECT_TRUE(ReadAll().tintMoved);
    EXPECT_EQ(names.StaticText->GetLabel(), "33");

    names.SliderWidth->SetValue(135);
    // Preserve aspect is still at its first-start value here, so taking the width carries 135 over
    // to the height.
    settings->TakeSize(true);
    EXPECT_EQ(ReadAll().heightSlider, 135);
    names.CheckBoxAR->SetValue(false);
    names.SliderHeight->SetValue(90);
    // With the box unticked, taking the height leaves the width at 135.
    settings->TakeSize(false);
    EXPECT_EQ(ReadAll().widthSlider, 135);
    EXPECT_EQ(ReadAll().heightSlider, 90);
    // These are the labels the panes show for width 135 and height 90.
    EXPECT_EQ(names.StaticTextHeight->GetLabel(), "Height 0%");
    EXPECT_EQ(names.StaticTextWidth->GetLabel(), "Width   50%");
    // Setting controls directly and calling TakeTint or TakeSize raise none of the callbacks.
    EXPECT_TRUE(reports.empty());
}

} // namespace
