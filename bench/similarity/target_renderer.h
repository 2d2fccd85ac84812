// A paste target's art drawn as the place's browser draws a message: Pango/HarfBuzz/cairo
// with only the profile's fonts (a private fontconfig setting), the profile's font size and
// CSS line height (each line box that tall, the text centred in it by its ascent and
// descent, rounded as browsers round them), greyscale antialiasing with slight hinting and
// fractional advances, the theme's text colour on its ground.
#pragma once

#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include "output/cairo_handles.h"
#include "rendered_art.h"

class TargetRenderer {
public:
    // `fontConfig` is the fontconfig file of the profile's font setting.
    TargetRenderer(const RenderProfile& profile, const std::string& fontConfig);
    ~TargetRenderer();
    TargetRenderer(const TargetRenderer&) = delete;
    TargetRenderer& operator=(const TargetRenderer&) = delete;

    // The rows drawn one line box under the other, `columns` base characters wide, with
    // room around them for ink that leaves the rows; each row's reach is measured on the
    // row drawn alone.
    RenderedArt Render(const std::vector<std::string>& rows, int columns) const;

    const std::string& FontName() const { return m_fontName; } // the face used, e.g. "Noto Sans 16px"
    double Advance() const { return m_advance; }              // of the fill character "."
    double Ascent() const { return m_ascent; }                // rounded, as laid out
    double Descent() const { return m_descent; }

private:
    GObjectHandle<PangoLayout> Layout(const std::string& text) const;
    // Top of the line box to the baseline.
    double BaselineOffset() const;
    void Draw(cairo_t* cr, const std::string& row, double x, double boxTop) const;

    RenderProfile m_profile;
    FcConfig* m_config = nullptr;
    GObjectHandle<PangoFontMap> m_fontMap;
    GObjectHandle<PangoContext> m_context;
    PangoFontDescription* m_font = nullptr;
    std::string m_fontName;
    double m_advance = 0;
    double m_ascent = 0;
    double m_descent = 0;
};
