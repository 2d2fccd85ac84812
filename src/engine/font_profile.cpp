#include "engine/font_profile.h"

const FontProfileSetting kFontProfileSettings[kFontProfileCount] = {
    {FontProfileId::Document, "document", "DejaVu Sans", 13, 15},
    {FontProfileId::Discord, "discord", "Noto Sans", 16, 22},
    {FontProfileId::Mastodon, "mastodon", "Roboto", 15, 22},
    {FontProfileId::Telegram, "telegram", "Roboto", 15, 22},
    {FontProfileId::Twitch, "twitch", "Inter", 13, 20},
    {FontProfileId::Bluesky, "bluesky", "Inter", 15, 20},
};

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
        if (profile.marks[marks[j]].side != side)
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
