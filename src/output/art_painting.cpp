/*
 * Draws art lines with Pango and cairo as a browser lays them out. ArtPainter builds its own font
 * map, context and font from the look's place and works out where the baseline falls in a line
 * box. Measure lays the lines out and records how far their ink reaches past a line box; when
 * asked, it also keeps one layout per line. Draw uses the kept layouts whenever their count equals
 * the lines given, and otherwise resets one scratch layout for each line. PaintGround fills the
 * whole target with the ground colour, so it is called before the lines are drawn over it.
 */
#include "output/art_painting.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include "output/cairo_handles.h"

namespace {

void SetColour(cairo_t* cr, uint32_t rgb)
{
    // Splits 0xRRGGBB into channels scaled to 0..1; for example, 0xFF8000 gives 1.0, 0.502 and 0.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Antialiasing spreads ink a pixel past the glyphs' own extents; one more for rounding.
constexpr int kInkSpread = 2;

} // namespace

void DrawLikeABrowser(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Metrics hinting off and unrounded glyph positions keep the advances fractional, so line
    // widths are not snapped to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

struct ArtPainter::Parts {
    const FontProfileSetting* place = nullptr;
    PageColours colours{};
    // A font map of its own: drawings may be made on several threads at once.
    GObjectHandle<PangoFontMap> fontMap;
    GObjectHandle<PangoContext> context;
    FontHandle font;
    double baseline = 0;
    int reachAbove = 0;
    int reachBelow = 0;
    std::vector<GObjectHandle<PangoLayout>> layouts; // kept by Measure, or empty
    GObjectHandle<PangoLayout> scratch;              // the one layout of lines drawn unkept

    // Each new layout carries the painter's font description, and the caller takes the returned
    // reference, here into a GObjectHandle.
    PangoLayout* NewLayout()
    {
        PangoLayout* layout = pango_layout_new(context.get());
        pango_layout_set_font_description(layout, font.get());
        return layout;
    }
};

ArtPainter::ArtPainter(const DocumentLook& look) : m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    // A look without a place uses the Document profile, so the painter always has a font setting.
    p.place = &kFontProfileSettings[static_cast<int>(look.place.value_or(FontProfileId::Document))];
    p.colours = ColoursOf(look);
    p.fontMap.reset(pango_cairo_font_map_new());
    p.context.reset(pango_font_map_create_context(p.fontMap.get()));
    DrawLikeABrowser(p.context.get());

    // The place's font, then the preview's own for a machine without it.
    p.font.reset(pango_font_description_new());
    // The comma-separated family list names DejaVu Sans after the place's family as the fallback.
    const std::string families = std::string(p.place->family) + ",DejaVu Sans";
    pango_font_description_set_family(p.font.get(), families.c_str());
    // The absolute size is in Pango units, pixels times PANGO_SCALE, so the context's resolution
    // does not scale it.
    pango_font_description_set_absolute_size(p.font.get(), p.place->sizePx * PANGO_SCALE);
    PangoFontMetrics* metrics = pango_context_get_metrics(p.context.get(), p.font.get(), nullptr);
    const double ascent = std::round(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE));
    const double descent = std::round(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE));
    pango_font_metrics_unref(metrics);
    // CSS shares the line box's extra height (the leading) above and below the text.
    p.baseline = std::floor((p.place->lineHeightPx - (ascent + descent)) / 2) + ascent;
    p.scratch.reset(p.NewLayout());
}

ArtPainter::~ArtPainter() = default;

int ArtPainter::LineHeight() const
{
    return m_parts->place->lineHeightPx;
}

int ArtPainter::ReachAbove() const
{
    return m_parts->reachAbove;
}

int ArtPainter::ReachBelow() const
{
    return m_parts->reachBelow;
}

int ArtPainter::Measure(const std::vector<std::string>& lines, bool keepLayouts)
{
    Parts& p = *m_parts;
    // Layouts kept by an earlier call are dropped and the reaches are reset, so each call
    // describes only the lines it is given.
    p.layouts.clear();
    if (keepLayouts)
        p.layouts.reserve(lines.size());
    p.reachAbove = 0;
    p.reachBelow = 0;
    int widest = 0;
    const int lineHeight = p.place->lineHeightPx;
    for (const std::string& line : lines) {
        PangoLayout* layout = p.scratch.get();
        if (keepLayouts) {
            p.layouts.emplace_back(p.NewLayout());
            layout = p.layouts.back().get();
        }
        pango_layout_set_text(layout, line.data(), static_cast<int>(line.size()));
        PangoRectangle ink;
        PangoRectangle logical;
        pango_layout_get_extents(layout, &ink, &logical);
        // The logical width is the line's advance width, not its ink width, and it is in Pango
        // units until the division at the end.
        widest = std::max(widest, logical.width);
        // Lines with no ink, such as empty or all-space lines, leave the reaches as they are.
        if (ink.width > 0 && ink.height > 0) {
            // The ink from the top of the line box, as Draw places the layout.
            const double layoutTop = p.baseline - pango_layout_get_baseline(layout) / double(PANGO_SCALE);
            const double inkTop = layoutTop + ink.y / double(PANGO_SCALE);
            const double inkBottom = inkTop + ink.height / double(PANGO_SCALE);
            // An inkTop of -1.3 gives ceil(1.3) = 2 plus kInkSpread, so the reach is 4. Ink lying
            // well inside the box gives a negative value and leaves the reach at 0.
            p.reachAbove = std::max(p.reachAbove, static_cast<int>(std::ceil(-inkTop)) + kInkSpread);
            p.reachBelow = std::max(p.reachBelow, static_cast<int>(std::ceil(inkBottom - lineHeight)) + kInkSpread);
        }
    }
    // Rounded up to whole pixels, so the widest line fits inside the returned width.
    return static_cast<int>(std::ceil(widest / double(PANGO_SCALE)));
}

void ArtPainter::PaintGround(cairo_t* cr) const
{
    SetColour(cr, m_parts->colours.ground);
    cairo_paint(cr);
}

bool ArtPainter::Draw(cairo_t* cr, const std::vector<std::string>& lines, size_t first, size_t last, double left,
                      double top)
{
    Parts& p = *m_parts;
    SetColour(cr, p.colours.text);
    // Kept layouts are used whenever their count equals the lines' count, so Draw expects the same
    // lines that Measure kept. Otherwise each line is set into the scratch layout as it is drawn.
    const bool kept = p.layouts.size() == lines.size();
    // A `last` past the end is cut to the line count, so callers may pass a generous range.
    for (size_t i = first; i < last && i < lines.size(); ++i) {
        PangoLayout* layout = kept ? p.layouts[i].get() : p.scratch.get();
        if (!kept)
            pango_layout_set_text(layout, lines[i].data(), static_cast<int>(lines[i].size()));
        const double lineTop = top + static_cast<double>(i) * p.place->lineHeightPx;
        // Puts the layout's top where its baseline lands p.baseline below the line box's top,
        // which is the placement Measure assumes for the reaches.
        cairo_move_to(cr, left, lineTop + p.baseline - pango_layout_get_baseline(layout) / double(PANGO_SCALE));
        pango_cairo_show_layout(cr, layout);
    }
    // Cairo errors stay on the context, so one status check after the loop catches a failure on
    // any line.
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}
