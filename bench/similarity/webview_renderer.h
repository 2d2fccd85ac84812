// The window's document drawn by the web view's own engine: a bench/webview_snapshot
// process kept running for all documents of one font setting, fed one document at a time.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

#include "rendered_art.h"

class WebViewRenderer {
public:
    // Starts `program` with FONTCONFIG_FILE=`fontConfig`; its messages go to `log`.
    WebViewRenderer(const std::string& program, const std::string& fontConfig, const std::string& log);
    ~WebViewRenderer();
    WebViewRenderer(const WebViewRenderer&) = delete;
    WebViewRenderer& operator=(const WebViewRenderer&) = delete;

    // Draws the XHTML `document` (its snapshots are written beside it) with `rows` lines of
    // art; false with `problem` set when the engine could not.
    bool Render(const std::string& document, int rows, const RenderProfile& profile, RenderedArt& art,
                std::string& problem);

    // The last answer's font size in pixels, as the page computed it.
    double FontPixels() const { return m_fontPixels; }
    // The layout over all documents drawn so far, e.g. "advance 4 px, line boxes 15 px, font 13 px"
    // (a range where documents differed).
    std::string Layout() const;

private:
    pid_t m_child = -1;
    FILE* m_requests = nullptr;
    FILE* m_answers = nullptr;
    double m_fontPixels = 0;
    double m_advance[2] = {1e9, 0}; // least and most
    double m_pitch[2] = {1e9, 0};
};
