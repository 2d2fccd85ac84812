// The settings panel's rules, written once for the window, the command line and the fuzz
// target: the ranges and start values of its controls, the tint formula, the fill
// choices, and one run's settings as a plain value.
#pragma once

#include <string>

// An inclusive range of whole numbers.
struct SettingRange {
    long minimum;
    long maximum;
};

// The tint slider: positions 25..35, starting at 28. The threshold it gives is |v - 55|,
// but until the slider first moves the threshold is 20, whatever the slider shows.
constexpr SettingRange kTintRange{25, 35};
constexpr int kTintStartPosition = 28;
constexpr int kStartTintThreshold = 20;

// The width and height sliders: 90..180 (180, the finest grid, at start).
constexpr SettingRange kGridRange{90, 180};
constexpr int kGridStart = 180;

// "Split every x chars:": 0..999999999, starting at 1501.
constexpr SettingRange kSplitRange{0, 999999999};
constexpr long kSplitStart = 1501;

// The font size of the document's font wrapper.
constexpr int kPreviewFontSize = 2;

// The mark threshold for a tint slider position.
int TintThresholdForPosition(int position);

// One choice of "Fill empty space with".
struct FillChoice {
    wchar_t character;
    const char* name;  // on the command line
    const char* label; // in the window, before translation
};

// In the window's order; the first is the start value.
inline constexpr FillChoice kFillChoices[] = {
    {L'.', "dot", "Dot [Compatible with all sites]"},
    {L'\u00A0', "nbsp", "Unicode unbreakable space"},
    {L'-', "minus", "Minus '-'"},
    {L',', "comma", "Comma ','"},
};

// The choice named `name`, or null.
const FillChoice* FindFillChoice(const std::string& name);

// How the picture is read and cut into cells: read once, when a run starts.
struct PictureSettings {
    bool border = true;            // "Add 10px white border to img"
    bool blur = false;             // "Blur image (for very thin lines)"
    int widthSlider = kGridStart;  // kGridRange
    int heightSlider = kGridStart; // kGridRange
};

// Every setting of one run, as the panel stands at start-up unless changed.
struct RunSettings : PictureSettings {
    // Read while the run goes on (the window answers them from its controls).
    int tintThreshold = kStartTintThreshold;
    wchar_t fillChar = kFillChoices[0].character;
    bool speedMode = true;  // "Improve speed (lower quality)"
    bool blockMode = false; // "Block Mode"
    bool splitLines = false;
    long splitMaximum = kSplitStart;
    bool showPreview = false; // "Show preview (slow)"
};
