// Draws text art the way the window's web view shows the document: the family the
// document asks for ("Verdana", which fontconfig may replace, as it does for the web
// view), 13 px, black on white, one line every "normal" line height, marks placed by the
// shaping engine (HarfBuzz, as in WebKitGTK).
//
// Checked against WebKitGTK 2.50 (libwebkit2gtk-4.0, the library wxWebView uses here)
// under Xvfb, with a document written by krevoimg-cli -o: the document's <font size="2">
// inside the 6 px body computes to 13 px; fontconfig gives DejaVu Sans for Verdana
// (fc-match Verdana), and so does Pango; the lines stand 15 px apart (the text of
// consecutive <br/> lines starts at y = 8, 23, 38, ...); every "." advances 4 px (a line
// of 59 base characters is 236 px wide); the dots sit on a baseline 12 px below the top
// of their line. Drawn here, the same art is 4 px a column and 15 px a line as well, and
// a screenshot of the web view (import -window root) matches it but for about 5 % of the
// pixels, along thin mark strokes (the web view leaves some 1 px gaps inside dense mark
// stacks that come out filled here): after the viewing blur the two correlate at 0.9997,
// ours a little darker (mean grey 130 against 142 of 255). webview_metrics.py repeats
// the measurement.
// Metric hinting is on so that advances come out as whole pixels, as there; the line
// height is the font's unhinted ascent and descent, each rounded (12 + 3 px).
#pragma once

#include <string>
#include <vector>

#include <pango/pangocairo.h>

#include "cairo_handles.h"

// The font size the web view gives the document's text, in pixels.
constexpr double kArtFontPixels = 13;
// The family the document asks for.
constexpr const char kArtFontFamily[] = "Verdana";

class ArtRenderer {
public:
    ArtRenderer();
    ~ArtRenderer();
    ArtRenderer(const ArtRenderer&) = delete;
    ArtRenderer& operator=(const ArtRenderer&) = delete;

    // Rendered size of the art: `columns` base characters wide (each the advance of the
    // fill character ".") and `rows` lines high.
    int Width(int columns) const;
    int Height(int rows) const;

    // The art drawn on a white RGB24 surface of Width(columns) x Height(lines); marks
    // that reach outside it are cut off.
    SurfaceHandle Render(const std::vector<std::string>& lines, int columns) const;

    const std::string& FontName() const { return m_fontName; } // the face used, e.g. "DejaVu Sans 13px"
    int LineHeight() const { return m_lineHeight; }            // pixels from one line to the next
    int Ascent() const { return m_ascent; }                    // top of a line to its baseline
    double Advance() const { return m_advance; }               // of the fill character "."

private:
    ObjectHandle<PangoLayout> Layout(const std::string& text) const;

    ObjectHandle<PangoFontMap> m_fontMap;
    ObjectHandle<PangoContext> m_context;
    PangoFontDescription* m_font = nullptr;
    std::string m_fontName;
    int m_lineHeight = 0;
    int m_ascent = 0;
    double m_advance = 0;
};
