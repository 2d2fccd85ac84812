#include "engine/font_profile.h"

const FontProfileSetting kFontProfileSettings[kFontProfileCount] = {
    {FontProfileId::Document, "document", "DejaVu Sans", 13, 15},
    {FontProfileId::Discord, "discord", "Noto Sans", 16, 22},
    {FontProfileId::Mastodon, "mastodon", "Roboto", 15, 22},
    {FontProfileId::Telegram, "telegram", "Roboto", 15, 22},
    {FontProfileId::Twitch, "twitch", "Inter", 13, 20},
    {FontProfileId::Bluesky, "bluesky", "Inter", 15, 20},
};

void PlaceStack(const MeasuredFontProfile& profile, const int* marks, int count, StackOffset* offsets)
{
    for (int k = 0; k < count; ++k) {
        offsets[k] = StackOffset();
        const MarkSide side = profile.marks[marks[k]].side;
        if (side == MarkSide::None)
            continue;
        for (int j = k - 1; j >= 0; --j) {
            if (profile.marks[marks[j]].side != side)
                continue;
            offsets[k].x = offsets[j].x + profile.followShiftX[marks[j]][marks[k]];
            offsets[k].y = offsets[j].y + profile.followShiftY[marks[j]][marks[k]];
            break;
        }
    }
}
