/*
 * Builds one Pango context on a cairo font map at a fixed pixel size, measures the ascent, line
 * height and advance of "." once in the constructor, and then draws each line of text art as its
 * own layout onto a white RGB24 surface. Metrics are read with metric hinting off and drawing uses
 * hinting on, so the order in the constructor matters: m_ascent and m_lineHeight must be read
 * before the options switch. Width and Height turn column and row counts into the surface size
 * that Render allocates.
 */
#include "art_rendering.h"

#include <cmath>

ArtRenderer::ArtRenderer()
    : m_fontMap(pango_cairo_font_map_new()),
      m_context(pango_font_map_create_context(m_fontMap.get())),
      m_font(pango_font_description_new())
{
    pango_font_description_set_family(m_font, kArtFontFamily);
    // An absolute size is given in Pango units (pixels times PANGO_SCALE), so the text is 13 px
    // regardless of any resolution setting.
    pango_font_description_set_absolute_size(m_font, kArtFontPixels * PANGO_SCALE);

    // The line metrics come from the font's unhinted ascent and descent, each rounded to
    // whole pixels as the web view does (hinted, FreeType rounds both up: 13 + 4 px here).
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(m_context.get(), options);
    // These metrics reflect the hint-metrics-off options set just above; the null language asks
    // for the context's default.
    PangoFontMetrics* metrics = pango_context_get_metrics(m_context.get(), m_font, nullptr);
    // Pango units are divided by PANGO_SCALE and then rounded, ascent and descent separately, so
    // the line height is the sum of two rounded values (12 + 3 = 15 px).
    m_ascent = static_cast<int>(std::lround(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE)));
    m_lineHeight =
        m_ascent + static_cast<int>(std::lround(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE)));
    pango_font_metrics_unref(metrics);
    // Advances in whole pixels, as there.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(m_context.get(), options);
    cairo_font_options_destroy(options);
    // Rounded glyph positions keep the advance measured below at a whole pixel count.
    pango_context_set_round_glyph_positions(m_context.get(), TRUE);

    // The load can fail and give a null handle; m_fontName then stays empty.
    ObjectHandle<PangoFont> loaded(pango_context_load_font(m_context.get(), m_font));
    if (loaded) {
        PangoFontDescription* used = pango_font_describe_with_absolute_size(loaded.get());
        char* name = pango_font_description_to_string(used);
        m_fontName = name;
        g_free(name);
        pango_font_description_free(used);
    }

    int width = 0;
    // The width of a one-dot layout in Pango units becomes the advance per column (4 px for the
    // font measured in the header).
    pango_layout_get_size(Layout(".").get(), &width, nullptr);
    m_advance = width / double(PANGO_SCALE);
}

ArtRenderer::~ArtRenderer()
{
    // Only m_font is a raw pointer; the context and then the font map are released by their
    // handles after this body, in reverse order of declaration.
    pango_font_description_free(m_font);
}

ObjectHandle<PangoLayout> ArtRenderer::Layout(const std::string& text) const
{
    ObjectHandle<PangoLayout> layout(pango_layout_new(m_context.get()));
    pango_layout_set_font_description(layout.get(), m_font);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    return layout;
}

int ArtRenderer::Width(int columns) const
{
    // Rounding up keeps a fractional advance from cutting off the last column, and the minimum of
    // 1 keeps a zero-column request a valid surface; 59 columns at 4 px give 236.
    return std::max(1, static_cast<int>(std::ceil(columns * m_advance)));
}

int ArtRenderer::Height(int rows) const
{
    // Zero rows still give a surface one pixel high.
    return std::max(1, rows * m_lineHeight);
}

SurfaceHandle ArtRenderer::Render(const std::vector<std::string>& lines, int columns) const
{
    SurfaceHandle surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width(columns), Height(static_cast<int>(lines.size()))));
    ContextHandle cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (size_t row = 0; row < lines.size(); ++row) {
        ObjectHandle<PangoLayout> layout = Layout(lines[row]);
        // Each line is placed by its own baseline: with line height 15, ascent 12 and a layout
        // baseline of 13 px, row 2 starts at y = 30 + 12 - 13 = 29, putting its baseline at 42.
        const double baseline = pango_layout_get_baseline(layout.get()) / double(PANGO_SCALE);
        cairo_move_to(cr.get(), 0, static_cast<double>(row) * m_lineHeight + m_ascent - baseline);
        pango_cairo_show_layout(cr.get(), layout.get());
    }
    // Flushing completes pending drawing so callers can read the pixel data directly.
    cairo_surface_flush(surface.get());
    return surface;
}
