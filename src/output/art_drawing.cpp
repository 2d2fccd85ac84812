#include "output/art_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include "output/cairo_handles.h"

namespace {

// The character reference at the start of `text` ("&amp;", "&#160;", "&#xA0;"), appended to
// `out`; returns its length, or 0 when `text` starts with no reference known here.
size_t TakeReference(std::string_view text, std::string& out)
{
    const size_t end = text.find(';');
    if (end == std::string_view::npos || end > 10)
        return 0;
    const std::string_view name = text.substr(1, end - 1);
    static const struct {
        std::string_view name;
        char character;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& named : kNamed) {
        if (name == named.name) {
            out += named.character;
            return end + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    char* stop = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
    if (digits.empty() || stop == nullptr || *stop != '\0')
        return 0;
    // Written as the document writes characters: one that cannot be encoded as U+FFFD.
    AppendUtf8(out, wxString(wxUniChar(static_cast<wxUniChar::value_type>(value == 0 ? 0xFFFD : std::min<unsigned long>(value, 0x110000)))));
    return end + 1;
}

void Base64Append(std::string& out, const std::string& bytes)
{
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    out += encoded;
    g_free(encoded);
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The characters of a line that take an advance: all but the combining marks
// (U+0300 to U+036F, UTF-8 0xCC 0x80 to 0xCD 0xAF).
size_t BaseCharacters(const std::string& line)
{
    size_t count = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        const bool mark = c == 0xCC || (c == 0xCD && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0xAF);
        count += mark ? 0 : 1;
    }
    return count;
}

} // namespace

std::vector<std::string> BodyLines(std::string_view body)
{
    std::vector<std::string> lines(1);
    size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (c == '<') {
            const size_t close = body.find('>', i);
            const std::string_view tag = body.substr(i, close == std::string_view::npos ? body.size() - i : close - i + 1);
            if (tag == "<br/>" || tag == "<br />" || tag == "<br>")
                lines.emplace_back();
            i += tag.size();
            continue;
        }
        if (c == '&') {
            const size_t taken = TakeReference(body.substr(i), lines.back());
            if (taken > 0) {
                i += taken;
                continue;
            }
        }
        if (c != '\n' && c != '\r')
            lines.back() += c;
        ++i;
    }
    // The text after the last line break is a line only when there is some.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::optional<DrawnArt> DrawArt(const std::vector<std::string>& lines, const DocumentLook& look)
{
    if (!look.place)
        return std::nullopt;
    const FontProfileSetting& place = kFontProfileSettings[static_cast<int>(*look.place)];
    const long long gridHeight = static_cast<long long>(lines.size()) * place.lineHeightPx;
    // Before anything is laid out, the size the widest line would have at the fills' widest
    // advance (a line of letters is a short one, a heading).
    const MeasuredFontProfile& measured = MeasuredProfile(*look.place);
    const double widestAdvance = *std::max_element(std::begin(measured.advance), std::end(measured.advance));
    size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, BaseCharacters(line));
    const long long estimatedWidth = static_cast<long long>(std::ceil(longest * widestAdvance)) + 2 * kDrawingMargin;
    if ((gridHeight + 2 * kDrawingMargin) * std::max<long long>(estimatedWidth, 2 * kDrawingMargin + 1) >
        kMostDrawnPixels)
        return std::nullopt;

    ArtPainter painter(look);
    DrawnArt art;
    art.width = painter.Measure(lines, true) + 2 * kDrawingMargin;
    art.height = static_cast<int>(gridHeight) + 2 * kDrawingMargin;
    if (static_cast<long long>(art.width) * art.height > kMostDrawnPixels)
        return std::nullopt;

    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, art.width, art.height));
    {
        ContextHandle cr(cairo_create(surface.get()));
        painter.PaintGround(cr.get());
        if (!painter.Draw(cr.get(), lines, 0, lines.size(), kDrawingMargin, kDrawingMargin))
            return std::nullopt;
    }
    if (cairo_surface_write_to_png_stream(surface.get(), AppendPng, &art.png) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return art;
}

std::string PreviewDocumentUtf8(std::string_view bodyBytes, int fontSize, const DocumentLook& look)
{
    const std::string start = HtmlDocumentStartUtf8(fontSize, look);
    const std::string end = HtmlDocumentEndUtf8(fontSize, look);
    std::optional<DrawnArt> drawn;
    if (look.place)
        drawn = DrawArt(BodyLines(bodyBytes), look);
    if (!drawn) {
        std::string document;
        document.reserve(start.size() + bodyBytes.size() + end.size());
        return document.append(start).append(bodyBytes).append(end);
    }
    std::string document = start;
    // The picture at the page's corner, beneath the text (the body's margin, 8 px in every
    // browser, is the drawing's margin), and the text, transparent, on its grid.
    document += "<img alt=\"\" style=\"position:absolute;left:0;top:0;z-index:-1;\" width=\"" +
                std::to_string(drawn->width) + "\" height=\"" + std::to_string(drawn->height) +
                "\" src=\"data:image/png;base64,";
    Base64Append(document, drawn->png);
    document += "\"/><span style=\"color:transparent;\">";
    document.append(bodyBytes);
    document += "</span>";
    return document.append(end);
}
