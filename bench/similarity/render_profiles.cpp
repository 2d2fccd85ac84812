#include "render_profiles.h"

// Fonts and sizes as each place's web client sets its message text; colours of the message
// text and of the ground behind it in the place's default theme (sampled from the clients,
// rounded: close enough for grey tones).
const std::vector<RenderProfile>& RenderProfiles()
{
    static const std::vector<RenderProfile> profiles = {
        {"window-dejavu", Renderer::WebView, "window-dejavu", "", 13, 0, "", false, {255, 255, 255}, {0, 0, 0}, true},
        {"window-noto", Renderer::WebView, "window-noto", "", 13, 0, "", false, {255, 255, 255}, {0, 0, 0}, true},
        {"window-pango", Renderer::Pango, "window-dejavu", "Verdana", 13, 15, "", false, {255, 255, 255}, {0, 0, 0},
         false},
        {"discord", Renderer::Pango, "noto-sans", "Noto Sans", 16, 22, "discord", true, {49, 51, 56}, {219, 222, 225},
         true},
        {"mastodon", Renderer::Pango, "roboto", "Roboto", 15, 22, "mastodon", true, {40, 44, 55}, {255, 255, 255},
         true},
        {"telegram", Renderer::Pango, "roboto", "Roboto", 15, 22, "telegram", false, {255, 255, 255}, {0, 0, 0},
         true},
        {"twitch", Renderer::Pango, "inter", "Inter", 13, 20, "twitch", true, {24, 24, 27}, {239, 239, 241}, true},
        {"bluesky", Renderer::Pango, "inter", "Inter", 15, 20, "bluesky", false, {255, 255, 255}, {11, 15, 20},
         true},
    };
    return profiles;
}

const RenderProfile* FindRenderProfile(const std::string& name)
{
    for (const RenderProfile& profile : RenderProfiles()) {
        if (profile.name == name)
            return &profile;
    }
    return nullptr;
}
