// Where the art is seen: the font, size and line height of a page or a chat, and what that
// font does with the combining marks, measured from the font itself (tools/footprints
// measures it and writes font_profile_tables.cpp).
#pragma once

#include <cstdint>
#include <string>

enum class FontProfileId { Document, Discord, Mastodon, Telegram, Twitch, Bluesky };
constexpr int kFontProfileCount = 6;

// How a page sets the art's text.
struct FontProfileSetting {
    FontProfileId id;
    const char* name;   // "document", "discord", ...
    const char* family; // the font the measurement uses
    double sizePx;
    int lineHeightPx;
};

// In FontProfileId order.
extern const FontProfileSetting kFontProfileSettings[kFontProfileCount];

// The profile named `name`, or null.
const FontProfileSetting* FindFontProfile(const std::string& name);

// Where a mark sits on its base.
enum class MarkSide : uint8_t { None, Above, Below, Through };

// The ink of one mark placed directly on the base character, in pixels of the rendered line:
// x from the start of the base's advance, y from the top of the line box (negative above it).
struct MeasuredMark {
    MarkSide side;
    int16_t left, top;
    uint8_t width, height;
    const uint8_t* ink; // width * height, row by row, 0 none to 255 full ink
    // The font gives the mark a width of its own: it moves the characters after it.
    bool takesWidth;
};

struct MeasuredFontProfile {
    FontProfileId id;
    double advance[4];  // of each fill character, in kFillChoices order
    double baseline;    // from the top of the line box
    int lineHeight;
    // The base character "." alone.
    int16_t baseLeft, baseTop;
    uint8_t baseWidth, baseHeight;
    const uint8_t* baseInk;
    MeasuredMark marks[22]; // in the footprint table's list order
    // How far mark b moves when it follows mark a in a stack instead of standing on the base
    // ([a][b], list order): 0, 0 where the font puts b on the same spot either way.
    int8_t followShiftX[22][22];
    int8_t followShiftY[22][22];
};

// Where the marks of a stack land: the k-th follows the nearest mark before it on its own
// side (by that pair's shift from where it lands then), or stands on the base when none
// is. Offsets from each mark's own place on the base, in pixels.
struct StackOffset {
    int x = 0;
    int y = 0;
};
void PlaceStack(const MeasuredFontProfile& profile, const int* marks, int count, StackOffset* offsets);
// Where `mark` lands when it follows the `count` marks of a stack placed at `offsets`.
StackOffset FollowingOffset(const MeasuredFontProfile& profile, const int* marks, const StackOffset* offsets,
                            int count, int mark);

// Marks on one base at the most: the Stream-Safe Text Format's limit of non-starters.
constexpr int kMostMarksOnABase = 30;
// Marks a place keeps on one base (Telegram's desktop program shows two).
int MostMarksOnABase(FontProfileId id);

// The measured profile of `id`.
const MeasuredFontProfile& MeasuredProfile(FontProfileId id);
