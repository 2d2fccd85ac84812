// Drawing a short text in one font with Pango, HarfBuzz and cairo, as a browser lays out one
// line of it: the font at an absolute pixel size, the line box of a given height with the
// baseline where CSS puts it (half the leading above the font's ascent), grey antialiasing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Ink of a drawn text: 0 nothing, 255 full ink, row by row. The origin of the first
// character's advance lies at (originX, lineTop) of the raster.
struct GlyphRaster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;

    uint8_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return ink[static_cast<size_t>(y) * width + x];
    }
};

// A font as a page sets it: family, size in pixels, line height in pixels.
struct FontSetting {
    std::string family;
    double sizePx = 16;
    int lineHeightPx = 22;
};

struct LineGeometry {
    double advance = 0;  // of the text, in pixels
    double baseline = 0; // from the top of the line box
    double ascent = 0;
    double descent = 0;
    std::string fontFile; // the font that fontconfig gave for the family
    std::string family;   // its family name
};

// Where shaping puts one glyph of a text: pixels from the start of the text's first
// advance, y downwards from the baseline.
struct GlyphPlace {
    double x = 0;
    double y = 0;
    double advance = 0; // how far the glyph moves the pen
};

class GlyphDrawer {
public:
    // Fonts come from `fontDir` alone: no font of the machine takes part.
    explicit GlyphDrawer(const std::string& fontDir);
    ~GlyphDrawer();
    GlyphDrawer(const GlyphDrawer&) = delete;
    GlyphDrawer& operator=(const GlyphDrawer&) = delete;

    // Draws `utf8` with the start of its first advance at x = originX, in a raster of
    // `width` x `height` pixels whose line box starts at row `lineTop`.
    GlyphRaster Draw(const FontSetting& font, const std::string& utf8, int originX, int lineTop, int width,
                     int height) const;
    // The same with only glyph `index` of the shaped text drawn, where shaping put it.
    GlyphRaster DrawGlyph(const FontSetting& font, const std::string& utf8, int index, int originX, int lineTop,
                          int width, int height) const;
    GlyphPlace PlaceGlyph(const FontSetting& font, const std::string& utf8, int index) const;
    LineGeometry Measure(const FontSetting& font, const std::string& utf8) const;

private:
    struct Impl;
    Impl* m_impl;
};
