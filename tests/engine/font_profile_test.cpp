#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/font_profile.h"
#include "engine/footprint_table.h"

namespace {

// The rows and columns where a mark's ink is at least half strength.
struct InkSpan {
    int top = 1000, bottom = -1000, left = 1000, right = -1000;
};

InkSpan StrongInk(const MeasuredMark& mark)
{
    InkSpan span;
    for (int y = 0; y < mark.height; ++y)
        for (int x = 0; x < mark.width; ++x)
            if (mark.ink[y * mark.width + x] >= 128) {
                span.top = std::min(span.top, mark.top + y);
                span.bottom = std::max(span.bottom, mark.top + y);
                span.left = std::min(span.left, mark.left + x);
                span.right = std::max(span.right, mark.left + x);
            }
    return span;
}

// Checked by eye on a drawing of ".\u0341" and ".\u0327" in Noto Sans at 16 px in a 22 px
// line: the acute's stroke runs over rows 4 to 6 across the dot's column, the cedilla
// hangs from the baseline (row 17) down to row 20.
TEST(FontProfile, NotoSansMarksSitWhereTheFontDrawsThem)
{
    const MeasuredFontProfile& discord = MeasuredProfile(FontProfileId::Discord);
    EXPECT_EQ(discord.lineHeight, 22);
    EXPECT_EQ(discord.baseline, 17);

    const MeasuredMark& acute = discord.marks[GlyphFootprintIndex(L'\u0341')];
    EXPECT_EQ(acute.side, MarkSide::Above);
    const InkSpan a = StrongInk(acute);
    EXPECT_GE(a.top, 3);
    EXPECT_LE(a.bottom, 7);
    EXPECT_LE(a.left, 0);
    EXPECT_GE(a.right, 0);

    const MeasuredMark& cedilla = discord.marks[GlyphFootprintIndex(L'\u0327')];
    EXPECT_EQ(cedilla.side, MarkSide::Below);
    const InkSpan c = StrongInk(cedilla);
    EXPECT_GE(c.top, 16);
    EXPECT_LE(c.bottom, 21);

    // The grapheme joiner draws nothing.
    EXPECT_EQ(discord.marks[GlyphFootprintIndex(L'\u034F')].side, MarkSide::None);
}

// Roboto gives the dot above right a width of its own (the characters after it move),
// Noto Sans does not.
TEST(FontProfile, MarksThatTakeWidth)
{
    const int dotAboveRight = GlyphFootprintIndex(L'\u0358');
    EXPECT_TRUE(MeasuredProfile(FontProfileId::Mastodon).marks[dotAboveRight].takesWidth);
    EXPECT_FALSE(MeasuredProfile(FontProfileId::Discord).marks[dotAboveRight].takesWidth);
    for (int i = 0; i < kFootprintCount; ++i)
        EXPECT_FALSE(MeasuredProfile(FontProfileId::Document).marks[i].takesWidth) << i;
}

// Noto Sans stacks an acute on an acute about 4 px higher; Inter draws them on one spot.
TEST(FontProfile, StackingAndOverprintingFonts)
{
    const int acute = GlyphFootprintIndex(L'\u0341');
    const int stack[3] = {acute, acute, acute};
    StackOffset offsets[3];

    PlaceStack(MeasuredProfile(FontProfileId::Discord), stack, 3, offsets);
    EXPECT_EQ(offsets[0].y, 0);
    EXPECT_LE(offsets[1].y, -3);
    EXPECT_LE(offsets[2].y, offsets[1].y - 3);

    for (FontProfileId inter : {FontProfileId::Twitch, FontProfileId::Bluesky}) {
        const MeasuredFontProfile& profile = MeasuredProfile(inter);
        for (int a = 0; a < kFootprintCount; ++a)
            for (int b = 0; b < kFootprintCount; ++b)
                if (profile.marks[a].side == MarkSide::Above && profile.marks[b].side == MarkSide::Above) {
                    EXPECT_EQ(profile.followShiftY[a][b], 0) << a << " then " << b;
                }
    }
}

// A mark follows the nearest mark of its own side; a mark of another side between them
// changes nothing.
TEST(FontProfile, StackFollowsTheNearestMarkOfItsSide)
{
    const MeasuredFontProfile& discord = MeasuredProfile(FontProfileId::Discord);
    const int acute = GlyphFootprintIndex(L'\u0341');
    const int cedilla = GlyphFootprintIndex(L'\u0327');
    const int stack[4] = {acute, cedilla, acute, cedilla};
    StackOffset offsets[4];
    PlaceStack(discord, stack, 4, offsets);
    EXPECT_EQ(offsets[2].y, discord.followShiftY[acute][acute]);
    EXPECT_EQ(offsets[3].y, discord.followShiftY[cedilla][cedilla]);
    EXPECT_EQ(offsets[1].y, 0);
}

} // namespace
