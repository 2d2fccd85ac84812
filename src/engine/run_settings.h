// The settings panel's rules, written once for the window, the command line and the fuzz
// target: the ranges and start values of its controls, the tint formula, the fill
// choices, and one run's settings as a plain value.
#pragma once

#include <optional>
#include <string>

#include "engine/font_profile.h"
#include "engine/paste_target.h"
#include "engine/picture_frame.h"

// An inclusive range of whole numbers.
struct SettingRange {
    long minimum;
    long maximum;
};

// Tint positions 25..35, starting at 28. The mark threshold of position v is |v - 55|,
// but a run that starts before the position is first changed uses 20.
constexpr SettingRange kTintRange{25, 35};
constexpr int kTintStartPosition = 28;
constexpr int kStartTintThreshold = 20;

// The grid's width and height settings: 90..180 (180, the finest grid, at start).
constexpr SettingRange kGridRange{90, 180};
constexpr int kGridStart = 180;

// "Split every x chars:": 0..999999999, starting at 1501.
constexpr SettingRange kSplitRange{0, 999999999};
constexpr long kSplitStart = 1501;

// How the picture's pixels are read.
enum class PictureReading {
    AsDrawn,       // a pixel is dark when none of its red, green and blue values is 255
    Photo,         // marks chosen to match the picture's grey levels
    BlackAndWhite, // pixels split into black and white by their luminance, then read as drawn
};

// "Detail" of Photo: from fewest characters (0) to most tone (100).
constexpr SettingRange kDetailRange{0, 100};
constexpr int kDetailStart = 65;

// The luminance threshold of Black and white, in percent of full white: darker pixels
// turn black. kAutomaticThreshold picks it from the picture.
constexpr SettingRange kThresholdRange{0, 100};
constexpr int kAutomaticThreshold = -1;

// "Columns" and "Rows": the size of the art in characters, or kNoSize.
constexpr int kNoSize = 0;
constexpr SettingRange kColumnsRange{1, 5000};
constexpr SettingRange kRowsRange{1, 5000};
// What the window's spin controls offer when first ticked.
constexpr int kColumnsStart = 100;
constexpr int kRowsStart = 50;

// The characters a custom paste target takes.
constexpr SettingRange kCustomTargetRange{1, 999999999};
constexpr long kCustomTargetStart = 1000;

// The font size of the document's font wrapper.
constexpr int kPreviewFontSize = 2;

// The mark threshold for a tint position.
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
// What the transparent parts of a picture become before it is read: white (the picture as
// on a page), black, or whichever of the two the visible ink stands out from.
enum class TransparentGround { White, Black, Auto };

// Changes to the picture's tones before it is read (engine/picture_adjustments.h applies
// them). Brightness shifts every level by up to the whole range; contrast scales the
// levels about mid-grey, from flat grey (-100) to a split at mid-grey (100); gamma above 1
// lifts the mid-tones and shadows, below 1 darkens them (0.2 and 5 already push nearly
// every level to an end); auto levels stretches the picture's own darkness range first.
constexpr SettingRange kBrightnessRange{-100, 100};
constexpr SettingRange kContrastRange{-100, 100};
constexpr double kGammaMinimum = 0.2;
constexpr double kGammaMaximum = 5.0;
struct PictureAdjustments {
    int brightness = 0;
    int contrast = 0;
    double gamma = 1.0;
    bool autoLevels = false;

    // False for the values above: the picture is read as it is.
    bool IsSet() const { return brightness != 0 || contrast != 0 || gamma != 1.0 || autoLevels; }
    bool operator==(const PictureAdjustments& o) const
    {
        return brightness == o.brightness && contrast == o.contrast && gamma == o.gamma && autoLevels == o.autoLevels;
    }
};

struct PictureSettings {
    bool border = true;            // "Add 10px white border to img"
    bool blur = false;             // "Blur image (for very thin lines)"
    int gridWidth = kGridStart;    // kGridRange
    int gridHeight = kGridStart;   // kGridRange
    PictureReading reading = PictureReading::AsDrawn;
    TransparentGround ground = TransparentGround::White;
    int detail = kDetailStart;             // kDetailRange, Photo only
    int threshold = kAutomaticThreshold;   // kThresholdRange or automatic, Black and white only
    bool invert = false;                   // light drawing on a dark ground: Photo and Black and white
    PictureAdjustments adjustments;        // tones changed before the picture is read
    // The art's size in characters: the picture is scaled so that rows have exactly this
    // many cells, or the art exactly this many lines; with both, it fits inside both.
    // kNoSize: the picture's own size.
    int columns = kNoSize;
    int rows = kNoSize;
    // Photo and Black and white fit the marks to where the font of this profile draws them,
    // and the grid's cells take the profile's proportions; none: the footprint table's
    // fitting on the grid of the settings alone.
    std::optional<FontProfileId> fontProfile;
    // The part of the picture converted and which way up; none: the picture as read.
    PictureFrame frame;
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
    // Where the art is pasted: its lines are grouped into boxes that fit there.
    PasteTarget target = kPasteTargets[0];
};

// Photo and Black and white are fitted in the font of the place the art is pasted into (a
// page's for Anywhere and a number of characters) unless a font was chosen for them.
void FitInThePlacesFont(RunSettings& settings);

// Whether Photo and Black and white read the picture inverted (marks where it is light): for a
// light drawing on a dark ground (`invert`), or for art seen as light text on a dark ground
// (`darkTheme`), not for both. As drawn reads the picture as it is.
bool ReadsInverted(PictureReading reading, bool invert, bool darkTheme);

// True when runs with `a` and with `b` make the same art of the same picture: every
// setting but the preview's is the same (the split maximum counts only when splitting).
bool MakeTheSameArt(const RunSettings& a, const RunSettings& b);
