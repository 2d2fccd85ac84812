// Every setting of the window's panels as plain values: the panes' state as read after a
// change (see PanelModel, which says what it means for a run), what is remembered between
// starts and what "Reset to defaults" puts back. The values a new record holds are the
// ones the window shows at its first start.
#pragma once

#include <iterator>

#include "engine/paste_target.h"
#include "engine/run_settings.h"

// The Paste into choice's last entry, after kPasteTargets: a number of characters.
constexpr int kCustomTargetIndex = static_cast<int>(std::size(kPasteTargets));

struct PanelState {
    // The first column of the settings panel.
    int fill = 0; // index into kFillChoices
    bool blockMode = false;
    int tintPosition = kTintStartPosition;
    // The tint slider gives its threshold only once it has been moved (see kStartTintThreshold).
    bool tintMoved = false;
    int widthSlider = kGridStart;
    int heightSlider = kGridStart;
    bool preserveAspect = true;
    bool border = true;
    bool blur = false;
    bool split = false;
    long splitMaximum = kSplitStart;
    bool speedMode = true;
    bool showPreview = false;
    // The Picture group. The threshold slider's own value counts only when Automatic is off.
    PictureReading reading = PictureReading::AsDrawn;
    bool invert = false;
    TransparentGround ground = TransparentGround::White;
    int detail = kDetailStart;
    int threshold = static_cast<int>(kThresholdRange.minimum);
    bool automaticThreshold = true;
    PictureAdjustments adjustments;
    // The Size group: each spin control keeps its value while its box is not ticked.
    bool columnsOn = false;
    int columns = kColumnsStart;
    bool rowsOn = false;
    int rows = kRowsStart;
    // The Paste into group and the preview's look.
    int target = 0; // index into kPasteTargets, or kCustomTargetIndex
    long customCharacters = kCustomTargetStart;
    bool darkBackground = false;
    // The image pane's crop, turns and mirror: for the picture shown only, never remembered.
    PictureFrame frame;
};
