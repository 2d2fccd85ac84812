/*
 * Draws and measures text with a private fontconfig setup that sees only the fonts of one
 * directory, a Pango font map bound to it, and one context with fixed rendering options. Each call
 * builds a fresh layout through MakeLayout, then reads its extents and its font's metrics
 * (Measure), sums the glyph widths of its first run (PlaceGlyph), or renders onto an A8 cairo
 * surface and copies the alpha rows into a GlyphRaster (Draw, DrawGlyph). Draw and DrawGlyph call
 * Measure first, so both put the CSS baseline on the same rounded pixel row. The constructor
 * creates the three handles and the destructor releases them in the reverse order.
 */
#include "glyph_raster.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <stdexcept>

// The destructor owns and releases all three handles.
struct GlyphDrawer::Impl {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
};

GlyphDrawer::GlyphDrawer(const std::string& fontDir) : m_impl(new Impl)
{
    m_impl->config = FcConfigCreate();
    // Fonts are added to a newly created config only from fontDir; if the directory cannot be
    // read, construction stops with an exception.
    if (!FcConfigAppFontAddDir(m_impl->config, reinterpret_cast<const FcChar8*>(fontDir.c_str())))
        throw std::runtime_error("no fonts could be read from " + fontDir);
    // Builds the font set so that matching can see the fonts just added.
    FcConfigBuildFonts(m_impl->config);
    m_impl->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // Binds the font map to the private config, so family lookups resolve only to fonts under
    // fontDir.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_impl->fontMap), m_impl->config);
    m_impl->context = pango_font_map_create_context(m_impl->fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey antialiasing, slight hinting and unhinted metrics are set once on the context and so
    // apply to every layout made from it.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(m_impl->context, options);
    cairo_font_options_destroy(options);
    // A CSS pixel is 1/96 inch, so 96 keeps Pango's units aligned with page pixels.
    pango_cairo_context_set_resolution(m_impl->context, 96);
    // Browsers place glyphs at fractions of a pixel; Pango would round each advance.
    pango_context_set_round_glyph_positions(m_impl->context, FALSE);
}

GlyphDrawer::~GlyphDrawer()
{
    g_object_unref(m_impl->context);
    g_object_unref(m_impl->fontMap);
    FcConfigDestroy(m_impl->config);
    delete m_impl;
}

namespace {

// Returns a new layout that the caller must unref; the size is absolute pixels times PANGO_SCALE,
// and the text length is passed in bytes.
PangoLayout* MakeLayout(PangoContext* context, const FontSetting& font, const std::string& utf8)
{
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family.c_str());
    pango_font_description_set_absolute_size(description, font.sizePx * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

} // namespace

LineGeometry GlyphDrawer::Measure(const FontSetting& font, const std::string& utf8) const
{
    PangoLayout* layout = MakeLayout(m_impl->context, font, utf8);
    LineGeometry geometry;
    PangoRectangle logical;
    // Logical extents come in Pango units, so a width of 16384 gives an advance of 16 pixels.
    pango_layout_get_extents(layout, nullptr, &logical);
    geometry.advance = static_cast<double>(logical.width) / PANGO_SCALE;

    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    // The metrics are taken from the font actually used for the first run, which may not be the
    // requested family; for an empty text there is no run, and ascent and descent stay 0.
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (run != nullptr) {
        PangoFont* used = run->item->analysis.font;
        PangoFontMetrics* metrics = pango_font_get_metrics(used, nullptr);
        geometry.ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
        geometry.descent = static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
        pango_font_metrics_unref(metrics);
        // File and family are read only for fontconfig fonts; main in measure_footprints.cpp
        // compares this family with the requested one.
        if (PANGO_IS_FC_FONT(used)) {
            FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(used));
            FcChar8* file = nullptr;
            if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch)
                geometry.fontFile = reinterpret_cast<const char*>(file);
            FcChar8* family = nullptr;
            if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch)
                geometry.family = reinterpret_cast<const char*>(family);
        }
    }
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    // CSS: the leading is shared above and below the font's ascent and descent.
    const double leading = font.lineHeightPx - (geometry.ascent + geometry.descent);
    geometry.baseline = leading / 2 + geometry.ascent;
    return geometry;
}

namespace {

// The one run of a single-line layout; null for an empty text.
PangoLayoutRun* FirstRun(PangoLayout* layout)
{
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (line == nullptr || line->runs == nullptr)
        return nullptr;
    return static_cast<PangoLayoutRun*>(line->runs->data);
}

} // namespace

GlyphPlace GlyphDrawer::PlaceGlyph(const FontSetting& font, const std::string& utf8, int index) const
{
    PangoLayout* layout = MakeLayout(m_impl->context, font, utf8);
    GlyphPlace place;
    PangoLayoutRun* run = FirstRun(layout);
    // An empty text or an index past the glyph count leaves every field of place at 0.
    if (run != nullptr && index < run->glyphs->num_glyphs) {
        int x = 0;
        // Earlier advances are summed in Pango units and converted once, and only this glyph's own
        // shaping offsets are added.
        for (int i = 0; i < index; ++i)
            x += run->glyphs->glyphs[i].geometry.width;
        place.x = static_cast<double>(x + run->glyphs->glyphs[index].geometry.x_offset) / PANGO_SCALE;
        place.y = static_cast<double>(run->glyphs->glyphs[index].geometry.y_offset) / PANGO_SCALE;
        place.advance = static_cast<double>(run->glyphs->glyphs[index].geometry.width) / PANGO_SCALE;
    }
    g_object_unref(layout);
    return place;
}

GlyphRaster GlyphDrawer::DrawGlyph(const FontSetting& font, const std::string& utf8, int index, int originX,
                                   int lineTop, int width, int height) const
{
    const LineGeometry geometry = Measure(font, utf8);
    GlyphRaster raster;
    raster.width = width;
    raster.height = height;
    // Zeroed first, so the early return still gives a blank raster of the requested size.
    raster.ink.assign(static_cast<size_t>(width) * height, 0);
    PangoLayout* layout = MakeLayout(m_impl->context, font, utf8);
    PangoLayoutRun* run = FirstRun(layout);
    if (run == nullptr || index >= run->glyphs->num_glyphs) {
        g_object_unref(layout);
        return raster;
    }
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += run->glyphs->glyphs[i].geometry.width;
    // The glyph is copied with its offsets into a one-glyph string, so only it is drawn, where
    // shaping put it.
    PangoGlyphString* one = pango_glyph_string_new();
    pango_glyph_string_set_size(one, 1);
    one->glyphs[0] = run->glyphs->glyphs[index];
    one->log_clusters[0] = 0;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    const double baselineY = std::round(lineTop + geometry.baseline);
    // pango_cairo_show_glyph_string treats the current point as the baseline origin, so the pen
    // starts at the baseline row plus the summed earlier advances.
    cairo_move_to(cr, originX + static_cast<double>(x) / PANGO_SCALE, baselineY);
    pango_cairo_show_glyph_string(cr, run->item->analysis.font, one);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row because the surface stride can be wider than width.
    for (int y = 0; y < height; ++y)
        for (int px = 0; px < width; ++px)
            raster.ink[static_cast<size_t>(y) * width + px] = data[y * stride + px];
    pango_glyph_string_free(one);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return raster;
}

GlyphRaster GlyphDrawer::Draw(const FontSetting& font, const std::string& utf8, int originX, int lineTop, int width,
                              int height) const
{
    const LineGeometry geometry = Measure(font, utf8);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = MakeLayout(m_impl->context, font, utf8);
    // pango_cairo_show_layout draws from the layout's top left, so subtracting the layout's own
    // baseline brings its baseline onto baselineY.
    const double layoutBaseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    // The baseline falls on a whole pixel row, as browsers place text.
    const double baselineY = std::round(lineTop + geometry.baseline);
    cairo_move_to(cr, originX, baselineY - layoutBaseline);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);

    GlyphRaster raster;
    raster.width = width;
    raster.height = height;
    // Resized without zeroing, since every element is overwritten from the surface below.
    raster.ink.resize(static_cast<size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.ink[static_cast<size_t>(y) * width + x] = data[y * stride + x];
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return raster;
}
