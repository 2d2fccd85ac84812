// The art drawn as a place's browser draws it. The window's web view puts every mark of a
// stack on the spot of the first, where browsers and chats stack them by the font's
// anchors; art fitted in a place's font is therefore shown as a picture drawn with
// Pango/HarfBuzz/cairo (which stack as they do) in that font, size and line height, each
// line box that tall with the text centred in it by the font's ascent and descent (as CSS
// sets a line height), greyscale antialiasing, fractional advances, in the look's colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/art_painting.h"
#include "output/html_document.h"

// The most pixels a drawing may have; larger art is shown as text.
constexpr long long kMostDrawnPixels = 40LL * 1000 * 1000;
// Room around the text grid, in pixels, for ink that reaches past it: the margin browsers
// give a page's body, so that the drawing put at the page's corner lies under the text.
constexpr int kDrawingMargin = 8;

struct DrawnArt {
    std::string png; // the picture's PNG bytes
    int width = 0;
    int height = 0;
};

// The lines of a document body (UTF-8): split at each "<br/>", any other markup left out and
// the character references written by the document turned back into characters.
std::vector<std::string> BodyLines(std::string_view bodyBytes);

// The lines drawn in the font of `look`'s place with kDrawingMargin pixels around the grid
// (line i's box from kDrawingMargin + i x the line height). Nothing for a look without a
// place, for a drawing larger than kMostDrawnPixels, or when drawing fails.
std::optional<DrawnArt> DrawArt(const std::vector<std::string>& lines, const DocumentLook& look);

// The preview's document for the body: for art fitted in a place's font, the drawing in the
// page with the text over it, transparent (it can be selected and copied as in any page);
// otherwise, or when the art cannot be drawn, the document of `look` as it is saved.
std::string PreviewDocumentUtf8(std::string_view bodyBytes, int fontSize, const DocumentLook& look);
