// The panel model: the panel's state as one run's settings, and the estimate of the art's
// size, without a window.
#include <functional>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "engine/grid_size.h"
#include "engine/run_settings.h"
#include "ui/panel_model.h"
#include "ui/panel_state.h"

namespace {

// A default PanelState, turned into RunSettings, must make the same art as default RunSettings.
// The model's settings must match too, before anything is taken into it.
TEST(PanelModel, FirstStartPanelGivesTheRunSettingsStartValues)
{
    const RunSettings panel = RunSettingsOf(PanelState());
    const RunSettings start;
    EXPECT_TRUE(MakeTheSameArt(panel, start));
    EXPECT_EQ(panel.showPreview, start.showPreview);
    EXPECT_EQ(panel.tintThreshold, kStartTintThreshold);
    EXPECT_EQ(panel.threshold, kAutomaticThreshold);
    EXPECT_EQ(panel.columns, kNoSize);
    EXPECT_EQ(panel.rows, kNoSize);
    EXPECT_STREQ(panel.target.name, kPasteTargets[0].name);

    PanelModel model;
    EXPECT_TRUE(MakeTheSameArt(model.Settings(), start));
}

// Each case starts from a default PanelState, applies one change and checks one predicate. The
// predicate must hold both for RunSettingsOf and for a PanelModel after Take, and the two results
// must make the same art.
TEST(PanelModel, StateBecomesRunSettings)
{
    struct Case {
        const char* name;
        std::function<void(PanelState&)> change;
        std::function<bool(const RunSettings&)> holds;
    };
    // The cases cover several rules. The tint threshold stays at 20 until tintMoved is set, even
    // with position 25. Fill index 4 is out of range and falls back to '.'. The threshold slider
    // is ignored while automatic. Columns count only when ticked, and ticked rows with no value
    // give kRowsStart. A target index past the custom one gives no limits.
    const Case cases[] = {
        {"tint_never_moved_keeps_the_start_threshold", [](PanelState& s) { s.tintPosition = 25; },
         [](const RunSettings& r) { return r.tintThreshold == 20; }},
        {"tint_moved_to_25", [](PanelState& s) { s.tintPosition = 25, s.tintMoved = true; },
         [](const RunSettings& r) { return r.tintThreshold == 30; }},
        {"tint_moved_back_to_28", [](PanelState& s) { s.tintMoved = true; },
         [](const RunSettings& r) { return r.tintThreshold == 27; }},
        {"fill_no_break_space", [](PanelState& s) { s.fill = 1; },
         [](const RunSettings& r) { return r.fillChar == L'\u00A0'; }},
        {"fill_comma", [](PanelState& s) { s.fill = 3; }, [](const RunSettings& r) { return r.fillChar == L','; }},
        {"fill_out_of_range", [](PanelState& s) { s.fill = 4; },
         [](const RunSettings& r) { return r.fillChar == L'.'; }},
        {"threshold_automatic_whatever_the_slider", [](PanelState& s) { s.threshold = 40; },
         [](const RunSettings& r) { return r.threshold == kAutomaticThreshold; }},
        {"threshold_of_the_slider", [](PanelState& s) { s.threshold = 40, s.automaticThreshold = false; },
         [](const RunSettings& r) { return r.threshold == 40; }},
        {"columns_waiting_unticked", [](PanelState& s) { s.columns = 60; },
         [](const RunSettings& r) { return r.columns == kNoSize; }},
        {"columns_and_rows_ticked", [](PanelState& s) { s.columns = 60, s.columnsOn = true, s.rowsOn = true; },
         [](const RunSettings& r) { return r.columns == 60 && r.rows == kRowsStart; }},
        {"target_telegram", [](PanelState& s) { s.target = 6; },
         [](const RunSettings& r) { return std::string(r.target.name) == kPasteTargets[6].name; }},
        {"target_custom", [](PanelState& s) { s.target = kCustomTargetIndex, s.customCharacters = 150; },
         [](const RunSettings& r) { return r.target.limitCount == 1 && r.target.limits[0].maximum == 150; }},
        {"target_out_of_range", [](PanelState& s) { s.target = kCustomTargetIndex + 1; },
         [](const RunSettings& r) { return r.target.limitCount == 0; }},
        {"the_first_column", [](PanelState& s) {
             // One case changes several fields at once, so one predicate shows they all reach the
             // run settings together.
             s.blockMode = true, s.border = false, s.blur = true, s.split = true, s.splitMaximum = 800;
             s.speedMode = false, s.showPreview = true, s.widthSlider = 100, s.heightSlider = 120;
         },
         [](const RunSettings& r) {
             return r.blockMode && !r.border && r.blur && r.splitLines && r.splitMaximum == 800 && !r.speedMode &&
                    r.showPreview && r.gridWidth == 100 && r.gridHeight == 120;
         }},
        {"the_picture_group", [](PanelState& s) {
             s.reading = PictureReading::Photo, s.invert = true, s.detail = 20, s.ground = TransparentGround::Auto;
         },
         [](const RunSettings& r) {
             return r.reading == PictureReading::Photo && r.invert && r.detail == 20 &&
                    r.ground == TransparentGround::Auto;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelState state;
        c.change(state);
        EXPECT_TRUE(c.holds(RunSettingsOf(state)));
        PanelModel model;
        // Take is the only way state enters the model here; Settings then reads it back.
        model.Take(state);
        EXPECT_TRUE(c.holds(model.Settings()));
        EXPECT_TRUE(MakeTheSameArt(model.Settings(), RunSettingsOf(state)));
    }
}

TEST(PanelModel, EstimateDividesThePictureByTheCellStepsOrGivesTheScaledGrid)
{
    const struct {
        int width, height, widthSlider, heightSlider;
        int columns, rows;
    } cases[] = {
        {600, 400, 180, 180, 100, 20},
        {600, 400, 90, 90, 40, 7},
        {600, 400, 135, 170, 60, 17},
        {5, 19, 180, 180, 0, 0},
    };
    // The estimate text must use exactly the columns and rows EstimatedGrid gives. For a 600x400
    // picture, sliders at 180 give 100x20 and at 90 give 40x7. A 5x19 picture gives 0x0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.widthSlider << "/"
                                        << c.heightSlider);
        PictureSettings settings;
        settings.gridWidth = c.widthSlider;
        settings.gridHeight = c.heightSlider;
        const GridSize grid = EstimatedGrid(c.width, c.height, settings);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(EstimateText(wxImage(c.width, c.height), settings),
                  wxString::Format("Resulting number of chars/lines:\nWidth: %d root-chars/line\nHeight: %d lines",
                                   c.columns, c.rows));
    }
    // With Columns, the grid the run walks on the scaled picture, the border included.
    PictureSettings columns;
    columns.columns = 60;
    // With a column count set, the rows must equal GridSizeOf on the scaled size, so the estimate
    // follows the scaled picture and not the original 600x400.
    const wxSize scaled = ScaledPictureSize(600, 400, columns);
    EXPECT_EQ(EstimatedGrid(600, 400, columns).columns, 60);
    EXPECT_EQ(EstimatedGrid(600, 400, columns).rows, GridSizeOf(scaled.x, scaled.y, columns).rows);
    // No picture, no estimate; a size that cannot be made, no size.
    EXPECT_EQ(EstimateText(wxImage(), PictureSettings()), "");
    // (a thread of a picture given 200 columns is 23,600,000 pixels high)
    PictureSettings huge;
    huge.columns = 200;
    // Asserting the problem first makes sure the text check below really exercises the too-large
    // path rather than a normal estimate.
    ASSERT_FALSE(ScaledSizeProblem(1, 20000, huge).empty());
    EXPECT_EQ(EstimateText(wxImage(1, 20000), huge),
              "Resulting number of chars/lines:\nnone: the size asked for is too large");
}

} // namespace
