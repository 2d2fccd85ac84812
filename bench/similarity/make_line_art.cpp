// Draws the line-art pictures of the similarity benchmark: black strokes on white,
// 600 x 400 pixels, as PNG files in the given folder (face, house, letters, logo).
//   make_line_art DIR
#include <cmath>
#include <cstdio>
#include <string>

#include <cairo.h>

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kStroke = 8;

// A circle for the head, two filled dots and an arc; with y growing downwards, angles 0.15π to
// 0.85π run through the lower half.
void Face(cairo_t* cr)
{
    cairo_arc(cr, 300, 200, 170, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 240, 150, 22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 360, 150, 22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 300, 210, 100, 0.15 * M_PI, 0.85 * M_PI);
    cairo_stroke(cr);
}

// Outlines only, each stroked with the common 8 px line set up in Draw.
void House(cairo_t* cr)
{
    cairo_rectangle(cr, 170, 180, 260, 190);
    cairo_stroke(cr);
    cairo_move_to(cr, 140, 190);
    cairo_line_to(cr, 300, 40);
    cairo_line_to(cr, 460, 190);
    cairo_stroke(cr);
    cairo_rectangle(cr, 270, 270, 60, 100); // door
    cairo_stroke(cr);
    cairo_rectangle(cr, 195, 210, 50, 45); // windows
    cairo_rectangle(cr, 355, 210, 50, 45);
    cairo_stroke(cr);
    cairo_rectangle(cr, 370, 70, 30, 70); // chimney
    cairo_stroke(cr);
}

void Letters(cairo_t* cr)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 190);
    cairo_text_extents_t extents;
    const char word[] = "KRV";
    cairo_text_extents(cr, word, &extents);
    // Centres the ink box rather than the pen position: the bearings run from the pen to the ink's
    // top-left, and y_bearing is negative for ink above the baseline.
    cairo_move_to(cr, (kWidth - extents.width) / 2 - extents.x_bearing,
                  (kHeight - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, word);
}

void Logo(cairo_t* cr)
{
    cairo_rectangle(cr, 110, 80, 240, 240);
    cairo_stroke(cr);
    cairo_arc(cr, 370, 200, 130, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 370, 200, 40, 0, 2 * M_PI);
    cairo_fill(cr);
}

bool Draw(const std::string& path, void (*draw)(cairo_t*))
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 surface is black, so it is painted white before the black strokes.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kStroke);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    // The context is released before the surface is written, and the surface is destroyed whether
    // or not the writing succeeded.
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "make_line_art: cannot write %s\n", path.c_str());
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_line_art DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // && stops at the first picture that cannot be written, so the rest are not drawn; the exit
    // code is then 1, and 2 for wrong usage.
    const bool ok = Draw(dir + "/face.png", Face) && Draw(dir + "/house.png", House) &&
                    Draw(dir + "/letters.png", Letters) && Draw(dir + "/logo.png", Logo);
    return ok ? 0 : 1;
}
