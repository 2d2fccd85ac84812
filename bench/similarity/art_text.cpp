#include "art_text.h"

#include <algorithm>

#include <glib.h>

ArtText ReadArtText(const std::string& utf8)
{
    ArtText art;
    size_t start = 0;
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
        for (const char* p = line.c_str(); p < end; p = g_utf8_next_char(p)) {
            ++art.characters;
            if (!g_unichar_ismark(g_utf8_get_char(p)))
                ++base;
        }
        art.baseCharacters += base;
        art.widestLine = std::max(art.widestLine, base);
    }
    return art;
}
