// Where the art is read, as the similarity benchmark draws it: the window's document in the
// web view's own engine, or a paste target's boxes in that place's font, size, line height
// and theme. Each profile names the fontconfig setting (bench/prepare_fonts.sh) that holds
// exactly its fonts.
#pragma once

#include <string>
#include <vector>

enum class Renderer {
    WebView, // the document krevoimg-cli writes, drawn by WebKitGTK (bench/webview_snapshot)
    Pango,   // the art's rows drawn with Pango/HarfBuzz/cairo, laid out as a browser lays out lines
};

struct Rgb {
    int red = 0, green = 0, blue = 0;
    double Luma() const { return 0.2126 * red + 0.7152 * green + 0.0722 * blue; }
};

struct RenderProfile {
    std::string name;
    Renderer renderer;
    std::string fontSetting; // NAME of NAME.conf in the fonts folder
    // Pango only (the web view takes them from the document):
    std::string family;
    double fontPixels;  // font size (also the web view's, for scaling the blur)
    double lineHeight;  // CSS line-height in pixels
    std::string target; // --target NAME, empty for the window's document
    bool dark;          // light text on a dark ground
    Rgb background;
    Rgb text;
    bool byDefault; // run when no --profile is given
};

// window-dejavu, window-noto (the web view; DejaVu Sans alone or with Noto Sans installed),
// window-pango (the document's font drawn with Pango, as the benchmark drew it before it
// asked the web view; fractional advances where the web view's are whole pixels; not by
// default), discord, mastodon,
// telegram, twitch, bluesky.
const std::vector<RenderProfile>& RenderProfiles();
const RenderProfile* FindRenderProfile(const std::string& name);
