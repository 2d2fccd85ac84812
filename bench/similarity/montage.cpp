/*
 * Collects labelled thumbnails into rows and lays them out on a grey sheet written as PNG. Add
 * copies each picture at the common height into a surface of its own held by a SurfaceHandle, so
 * the caller's surface may be destroyed afterwards. Write then sizes the sheet from those
 * thumbnails and pastes them with an 8 px gap around each.
 */
#include "montage.h"

#include <algorithm>

namespace {
constexpr int kGap = 8;
constexpr double kLabelSize = 13;
} // namespace

void Montage::StartRow()
{
    m_rows.emplace_back();
}

void Montage::Add(cairo_surface_t* picture, const std::string& label)
{
    if (m_rows.empty())
        StartRow();
    const int sourceWidth = cairo_image_surface_get_width(picture);
    // The max guards against a zero-height picture; a 600 × 400 picture at height 220 scales by
    // 0.55 to 330 px wide, and never below 1.
    const int sourceHeight = std::max(1, cairo_image_surface_get_height(picture));
    const double scale = static_cast<double>(m_height) / sourceHeight;
    const int width = std::max(1, static_cast<int>(sourceWidth * scale + 0.5));
    SurfaceHandle thumbnail(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, m_height));
    ContextHandle cr(cairo_create(thumbnail.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    // save/restore confines the scale to the picture, so the label is drawn at its own size.
    cairo_save(cr.get());
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_restore(cr.get());

    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr.get(), kLabelSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr.get(), label.c_str(), &extents);
    cairo_set_source_rgb(cr.get(), 1, 1, 0.6);
    cairo_rectangle(cr.get(), 0, 0, extents.x_advance + 8, kLabelSize + 6);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 0.6, 0, 0);
    cairo_move_to(cr.get(), 4, kLabelSize + 1);
    cairo_show_text(cr.get(), label.c_str());
    m_rows.back().push_back(std::move(thumbnail));
}

bool Montage::Write(const std::string& path) const
{
    // The sheet is as wide as its widest row: thumbnails of 330 and 220 px give 8 + 330 + 8 + 220
    // + 8 = 574; with no rows it is 1 wide and 8 high.
    int width = 1;
    for (const auto& row : m_rows) {
        int rowWidth = kGap;
        for (const SurfaceHandle& picture : row)
            rowWidth += cairo_image_surface_get_width(picture.get()) + kGap;
        width = std::max(width, rowWidth);
    }
    const int height = kGap + static_cast<int>(m_rows.size()) * (m_height + kGap);
    SurfaceHandle sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    ContextHandle cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 0.8, 0.8, 0.8);
    cairo_paint(cr.get());
    int y = kGap;
    for (const auto& row : m_rows) {
        int x = kGap;
        for (const SurfaceHandle& picture : row) {
            cairo_set_source_surface(cr.get(), picture.get(), x, y);
            cairo_paint(cr.get());
            x += cairo_image_surface_get_width(picture.get()) + kGap;
        }
        y += m_height + kGap;
    }
    return cairo_surface_write_to_png(sheet.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
