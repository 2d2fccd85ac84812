/*
 * Splits the converter's UTF-8 text into lines and counts code points, base characters and the
 * widest line, and separately recovers the art's rows from an XHTML document by cutting out the
 * body, splitting it at "<br/>" and decoding a few entities.
 */
#include "art_text.h"

#include <algorithm>

#include <glib.h>

ArtText ReadArtText(const std::string& utf8)
{
    ArtText art;
    size_t start = 0;
    // The loop stops at the end of the string, so a final line end adds no empty line, while
    // consecutive line ends inside the text do give empty lines; empty input gives no lines.
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos)
            end = utf8.size();
        art.lines.push_back(utf8.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : art.lines) {
        size_t base = 0;
        const char* end = line.c_str() + line.size();
        // Steps one code point at a time, which relies on the lines holding well-formed UTF-8.
        for (const char* p = line.c_str(); p < end; p = g_utf8_next_char(p)) {
            ++art.characters;
            // Combining marks count as characters but not as base characters, so widestLine
            // measures columns, not code points.
            if (!g_unichar_ismark(g_utf8_get_char(p)))
                ++base;
        }
        art.baseCharacters += base;
        art.widestLine = std::max(art.widestLine, base);
    }
    return art;
}

namespace {
std::string Decoded(const std::string& html)
{
    static const struct {
        const char* entity;
        const char* text;
    } kEntities[] = {{"&nbsp;", "\xC2\xA0"}, {"&#160;", "\xC2\xA0"}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}};
    std::string text;
    for (size_t i = 0; i < html.size();) {
        bool replaced = false;
        if (html[i] == '&') {
            for (const auto& e : kEntities) {
                const std::string entity = e.entity;
                if (html.compare(i, entity.size(), entity) == 0) {
                    text += e.text;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Anything not matching a listed entity, including an unknown one, is copied one byte at a
        // time.
        if (!replaced)
            text += html[i++];
    }
    return text;
}
} // namespace

std::vector<std::string> DocumentRows(const std::string& document)
{
    // The body runs from after the first line end to before the last "\n</"; if either is missing
    // or they are out of order, no rows are returned.
    const size_t start = document.find('\n');
    const size_t end = document.rfind("\n</");
    std::vector<std::string> rows;
    if (start == std::string::npos || end == std::string::npos || end <= start)
        return rows;
    const std::string body = document.substr(start + 1, end - start - 1);
    const std::string br = "<br/>";
    for (size_t at = 0; at < body.size();) {
        size_t next = body.find(br, at);
        if (next == std::string::npos)
            next = body.size();
        rows.push_back(Decoded(body.substr(at, next - at)));
        // The text after the last "<br/>" becomes a row as well.
        at = next + br.size();
    }
    // Empty trailing pieces, such as the one after a final "<br/>", are dropped.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}
