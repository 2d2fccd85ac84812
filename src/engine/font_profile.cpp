#include "engine/font_profile.h"

const FontProfileSetting kFontProfileSettings[kFontProfileCount] = {
    {FontProfileId::Document, "document", "DejaVu Sans", 13, 15},
    {FontProfileId::Discord, "discord", "Noto Sans", 16, 22},
    {FontProfileId::Mastodon, "mastodon", "Roboto", 15, 22},
    {FontProfileId::Telegram, "telegram", "Roboto", 15, 22},
    {FontProfileId::Twitch, "twitch", "Inter", 13, 20},
    {FontProfileId::Bluesky, "bluesky", "Inter", 15, 20},
};

int CombiningClass(int index)
{
    // In footprint list order: U+0315, U+031B, U+0340, U+0341, U+0358, U+0321, U+0322,
    // U+0327, U+0328, U+0334, U+0335, U+0336, U+034F, U+035C, U+035D, U+035E, U+035F,
    // U+0360, U+0362, U+0338, U+0337, U+0361.
    static const int kClasses[22] = {232, 216, 230, 230, 232, 202, 202, 202, 202, 1, 1,
                                     1,   0,   233, 234, 234, 233, 234, 233, 1, 1, 234};
    return index >= 0 && index < 22 ? kClasses[index] : 0;
}

const FontProfileSetting* FindFontProfile(const std::string& name)
{
    for (const FontProfileSetting& profile : kFontProfileSettings) {
        if (name == profile.name)
            return &profile;
    }
    return nullptr;
}

StackOffset FollowingOffset(const MeasuredFontProfile& profile, const int* marks, const StackOffset* offsets,
                            int count, int mark)
{
    StackOffset offset;
    const MarkSide side = profile.marks[mark].side;
    if (side == MarkSide::None)
        return offset;
    for (int j = count - 1; j >= 0; --j) {
        // A mark the font does not place `mark` on is passed over, as shaping passes over
        // marks of another attachment class: `mark` stands on the base or on a mark before.
        if (profile.marks[marks[j]].side != side ||
            (profile.followShiftX[marks[j]][mark] == 0 && profile.followShiftY[marks[j]][mark] == 0))
            continue;
        offset.x = offsets[j].x + profile.followShiftX[marks[j]][mark];
        offset.y = offsets[j].y + profile.followShiftY[marks[j]][mark];
        break;
    }
    return offset;
}

void PlaceStack(const MeasuredFontProfile& profile, const int* marks, int count, StackOffset* offsets)
{
    for (int k = 0; k < count; ++k)
        offsets[k] = FollowingOffset(profile, marks, offsets, k, marks[k]);
}

int MostMarksOnABase(FontProfileId id)
{
    return id == FontProfileId::Telegram ? 2 : kMostMarksOnABase;
}
