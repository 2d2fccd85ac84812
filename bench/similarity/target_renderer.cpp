/*
 * Draws rows of text with Pango onto cairo surfaces under a private fontconfig setting and turns
 * them into grey images with per-row ink reach. The constructor builds the config, font map,
 * context and font description in that order, then measures ascent, descent, the loaded face's
 * name and the advance of '.'; the destructor releases them in reverse. Render first lays out
 * every row to find how far ink leaves the line box. It then draws the whole page with that room
 * as top and bottom margin. Finally it draws each row alone on its own strip and measures it with
 * InkReach.
 */
#include "target_renderer.h"

#include <algorithm>
#include <cmath>

#include <pango/pangofc-fontmap.h>

#include "output/art_drawing.h"

namespace {
constexpr int kLeft = 8; // the page's margin, as a browser's body has

// cairo takes colour components in 0..1, so each 0..255 channel is divided by 255.
void SetColour(cairo_t* cr, const Rgb& colour)
{
    cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}
} // namespace

TargetRenderer::TargetRenderer(const RenderProfile& profile, const std::string& fontConfig)
    : m_profile(profile),
      m_config(FcConfigCreate()),
      m_fontMap(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT))
{
    // Loads the profile's fontconfig file into the fresh config and builds its font set, then
    // hands the config to the font map, so fonts are looked up through this setting.
    FcConfigParseAndLoad(m_config, reinterpret_cast<const FcChar8*>(fontConfig.c_str()), FcTrue);
    FcConfigBuildFonts(m_config);
    // The config has to be on the font map before the context is created from it.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap.get()), m_config);
    m_context.reset(pango_font_map_create_context(m_fontMap.get()));
    // As the window's preview draws fitted art.
    DrawLikeABrowser(m_context.get());
    m_font = pango_font_description_new();
    pango_font_description_set_family(m_font, profile.family.c_str());
    // An absolute size is in device pixels rather than points, scaled to Pango units; e.g. 16 px
    // becomes 16 * PANGO_SCALE.
    pango_font_description_set_absolute_size(m_font, profile.fontPixels * PANGO_SCALE);

    PangoFontMetrics* metrics = pango_context_get_metrics(m_context.get(), m_font, nullptr);
    // Metrics come in Pango units and are rounded to whole pixels; e.g. an ascent of 15.4 px
    // becomes 15.
    m_ascent = std::round(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE));
    m_descent = std::round(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE));
    pango_font_metrics_unref(metrics);

    // The face actually chosen, which can differ from the requested family; m_fontName stays empty
    // if no font loads.
    GObjectHandle<PangoFont> loaded(pango_context_load_font(m_context.get(), m_font));
    if (loaded) {
        PangoFontDescription* used = pango_font_describe_with_absolute_size(loaded.get());
        char* name = pango_font_description_to_string(used);
        m_fontName = name;
        g_free(name);
        pango_font_description_free(used);
    }
    int width = 0;
    // Measures 100 dots at once and divides the width by 100, so the fractional per-character
    // advance survives; e.g. a width of 420 px gives 4.2.
    pango_layout_get_size(Layout(std::string(100, '.')).get(), &width, nullptr);
    m_advance = width / double(PANGO_SCALE) / 100;
}

TargetRenderer::~TargetRenderer()
{
    // Released in reverse order of creation: the context before the font map that made it, and the
    // fontconfig config last, since the font map uses it.
    pango_font_description_free(m_font);
    m_context.reset();
    m_fontMap.reset();
    FcConfigDestroy(m_config);
}

GObjectHandle<PangoLayout> TargetRenderer::Layout(const std::string& text) const
{
    // A fresh layout on each call, owned by the returned handle, using the shared context and
    // font.
    GObjectHandle<PangoLayout> layout(pango_layout_new(m_context.get()));
    pango_layout_set_font_description(layout.get(), m_font);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    return layout;
}

double TargetRenderer::BaselineOffset() const
{
    // CSS: the line box's extra height (the leading) is shared above and below the text.
    return std::floor((m_profile.lineHeight - (m_ascent + m_descent)) / 2) + m_ascent;
}

void TargetRenderer::Draw(cairo_t* cr, const std::string& row, double x, double boxTop) const
{
    GObjectHandle<PangoLayout> layout = Layout(row);
    // cairo_move_to places the layout's top; subtracting the layout's own baseline brings that
    // baseline to boxTop + BaselineOffset().
    const double baseline = pango_layout_get_baseline(layout.get()) / double(PANGO_SCALE);
    cairo_move_to(cr, x, boxTop + BaselineOffset() - baseline);
    pango_cairo_show_layout(cr, layout.get());
}

RenderedArt TargetRenderer::Render(const std::vector<std::string>& rows, int columns) const
{
    const double line = m_profile.lineHeight;
    // Room above and below the rows for the ink that leaves them: as much as the rows reach.
    int reachUp = 0, reachDown = 0;
    for (const std::string& row : rows) {
        PangoRectangle ink, logical;
        // Both reaches start at 0 and only grow, so rows whose ink stays inside the layout add no
        // margin.
        pango_layout_get_pixel_extents(Layout(row).get(), &ink, &logical);
        // Ink relative to the line box: the layout's top sits at baseline - layout baseline.
        reachUp = std::max(reachUp, -ink.y);
        reachDown = std::max(reachDown, ink.y + ink.height);
    }
    // One whole line plus both reaches, used above and below the rows; e.g. a line of 20 with
    // reaches of 3 up and 25 down gives 48.
    const int margin = static_cast<int>(std::ceil(line)) + reachUp + reachDown;
    // Columns times the advance plus two font sizes of slack, then kLeft on each side; e.g. 80
    // columns at 4.2 px with a 16 px font give 16 + ceil(336 + 32) = 384.
    const int width = kLeft * 2 + static_cast<int>(std::ceil(columns * m_advance + 2 * m_profile.fontPixels));
    const int height = static_cast<int>(std::ceil(rows.size() * line)) + 2 * margin;

    RenderedArt art;
    art.left = kLeft;
    art.top = margin;
    art.pitch = line;
    art.advance = m_advance;
    SurfaceHandle page(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    {
        ContextHandle cr(cairo_create(page.get()));
        SetColour(cr.get(), m_profile.background);
        cairo_paint(cr.get());
        SetColour(cr.get(), m_profile.text);
        for (size_t r = 0; r < rows.size(); ++r)
            Draw(cr.get(), rows[r], kLeft, margin + static_cast<double>(r) * line);
    }
    art.page = GreyFromSurface(page.get());

    // Each row alone, on a strip as tall as its ink needs.
    const int box = static_cast<int>(std::lround(line));
    for (size_t r = 0; r < rows.size(); ++r) {
        // Both reaches, a whole box and 2 px more on each side of the box; e.g. box 20 with
        // reaches 3 and 25 gives 50, so the strip is 120 px tall.
        const int stripMargin = reachUp + reachDown + box + 2;
        SurfaceHandle strip(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, box + 2 * stripMargin));
        ContextHandle cr(cairo_create(strip.get()));
        SetColour(cr.get(), m_profile.background);
        cairo_paint(cr.get());
        SetColour(cr.get(), m_profile.text);
        Draw(cr.get(), rows[r], kLeft, stripMargin);
        // Ends the context before the strip is read, as with the page above.
        cr.reset();
        const GreyImage grey = GreyFromSurface(strip.get());
        // The box starts at stripMargin and is box pixels tall; the search spans the whole strip
        // from row 0 to its height, with the ground and text lumas.
        art.rows.push_back(InkReach(grey, stripMargin, box, 0, grey.height, m_profile.background.Luma(),
                                    m_profile.text.Luma()));
    }
    return art;
}
