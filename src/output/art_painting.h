// The one drawing of art lines as a place's browser draws them (see art_drawing.h): the
// place's font, size and line height, each line box that tall with the text centred in it
// by the font's ascent and descent, greyscale antialiasing, fractional advances, in the
// look's colours. The preview's picture and the PNG file are both drawn by it, the file a
// band of rows at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/html_document.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

// Sets `context` to draw text as browsers do on Linux: greyscale antialiasing, slight
// hinting, advances and glyph positions not rounded to whole pixels.
void DrawLikeABrowser(PangoContext* context);

class ArtPainter {
public:
    // Drawing in the font of `look`'s place, or for a look without one in the page's own
    // (the document profile: the font the preview and the saved page set plain art in).
    explicit ArtPainter(const DocumentLook& look);
    ~ArtPainter();
    ArtPainter(const ArtPainter&) = delete;
    ArtPainter& operator=(const ArtPainter&) = delete;

    int LineHeight() const;
    // Lays `lines` out and measures them: the width of the widest in whole pixels, and how far
    // the ink of any line reaches above and below its own line box. With `keepLayouts` the
    // lines' layouts are kept for Draw (faster, one layout a line in memory); without, Draw
    // lays each line out again as it draws it.
    int Measure(const std::vector<std::string>& lines, bool keepLayouts);
    // Pixels the ink of a line may reach above the top and below the bottom of its box (0
    // before Measure).
    int ReachAbove() const;
    int ReachBelow() const;

    // Draws the lines [first, last) of the lines measured in the look's text colour, line i's
    // box from `top` + i x the line height and its text from `left`. False when cairo failed.
    bool Draw(cairo_t* cr, const std::vector<std::string>& lines, size_t first, size_t last, double left,
              double top);
    // Paints the whole of `cr`'s target in the look's ground colour.
    void PaintGround(cairo_t* cr) const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
