/*
 * Splits the converter's output into lines, groups them into boxes at each heading line, and
 * counts text in the units the paste places use. ForEachBase groups a base character with the
 * combining marks that follow it, and the grapheme count, the composer count and MostMarksOnABase
 * are built on it.
 */
#include "pasted_boxes.h"

#include <algorithm>
#include <cstdio>

#include <glib.h>

namespace {
bool IsBoxHeading(const std::string& line)
{
    int k = 0, m = 0;
    char colon = 0;
    // The %c must read a colon right after the second number: "Box 1 of 3" converts only two
    // fields, and "Box 1 of 3 :" reads a space.
    return std::sscanf(line.c_str(), "Box %d of %d%c", &k, &m, &colon) == 3 && colon == ':';
}

// Marks counted per base: calls `base(marks)` for each base character (a mark with no base
// before it stands as a base of its own).
template <typename F>
void ForEachBase(const std::string& utf8, F base)
{
    const char* p = utf8.c_str();
    const char* const end = p + utf8.size();
    while (p < end) {
        const gunichar first = g_utf8_get_char(p);
        p = g_utf8_next_char(p);
        // A leading mark counts among the marks and is reported as bare: two marks with no base
        // give base(2, true), and o with three marks gives base(3, false).
        int marks = g_unichar_ismark(first) ? 1 : 0;
        while (p < end && g_unichar_ismark(g_utf8_get_char(p))) {
            ++marks;
            p = g_utf8_next_char(p);
        }
        base(marks, g_unichar_ismark(first));
    }
}
} // namespace

PastedBoxes ReadPastedBoxes(const std::string& utf8)
{
    std::vector<std::string> lines;
    // A final newline adds no empty last line, because the loop ends once start reaches the end.
    for (size_t start = 0; start < utf8.size();) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos)
            end = utf8.size();
        lines.push_back(utf8.substr(start, end - start));
        start = end + 1;
    }
    PastedBoxes pasted;
    std::vector<std::vector<std::string>> boxes;
    for (const std::string& line : lines) {
        // Lines before the first heading open a box of their own, so text without headings is one
        // box.
        if (IsBoxHeading(line) || boxes.empty())
            boxes.emplace_back();
        if (!IsBoxHeading(line))
            boxes.back().push_back(line);
    }
    for (std::vector<std::string>& rows : boxes) {
        // Blank rows that close a box are dropped; blank rows inside it are kept.
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        std::string text;
        for (size_t r = 0; r < rows.size(); ++r) {
            text += (r == 0 ? "" : "\n") + rows[r];
            pasted.rows.push_back(rows[r]);
        }
        pasted.boxes.push_back(text);
    }
    return pasted;
}

std::vector<PlaceLimit> PlaceLimits(const std::string& target)
{
    if (target == "discord")
        return {{CountUnit::CodePoints, 2000}};
    if (target == "discord-nitro")
        return {{CountUnit::CodePoints, 4000}};
    if (target == "twitch")
        return {{CountUnit::CodePoints, 500}};
    if (target == "mastodon") // the composer refuses first; the server takes 500 graphemes
        return {{CountUnit::MastodonComposer, 500}, {CountUnit::Graphemes, 500}};
    if (target == "bluesky")
        return {{CountUnit::Graphemes, 300}, {CountUnit::Utf8Bytes, 3000}};
    if (target == "telegram")
        return {{CountUnit::Utf16Units, 4096}};
    return {};
}

long CountText(const std::string& utf8, CountUnit unit)
{
    long count = 0;
    switch (unit) {
    case CountUnit::Utf8Bytes:
        return static_cast<long>(utf8.size());
    case CountUnit::CodePoints:
        return g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size()));
    case CountUnit::Utf16Units:
        for (const char* p = utf8.c_str(); p < utf8.c_str() + utf8.size(); p = g_utf8_next_char(p))
            count += g_utf8_get_char(p) > 0xFFFF ? 2 : 1;
        return count;
    case CountUnit::Graphemes:
        ForEachBase(utf8, [&](int, bool) { ++count; });
        return count;
    case CountUnit::MastodonComposer:
        // A bare run of 4 marks counts (4 + 2) / 3 = 2.
        ForEachBase(utf8, [&](int marks, bool bareMark) {
            // A base and its first two marks count 1, each further three (or fewer) 1 more:
            // 1 + marks / 3. Marks with no base count 1 a three.
            count += bareMark ? (marks + 2) / 3 : 1 + marks / 3;
        });
        return count;
    }
    return count;
}

const char* UnitName(CountUnit unit)
{
    switch (unit) {
    case CountUnit::CodePoints:
        return "code points";
    case CountUnit::Utf16Units:
        return "UTF-16 units";
    case CountUnit::Graphemes:
        return "graphemes";
    case CountUnit::Utf8Bytes:
        return "UTF-8 bytes";
    case CountUnit::MastodonComposer:
        return "composer count";
    }
    return "";
}

int MostMarksOnABase(const std::string& utf8)
{
    int most = 0;
    ForEachBase(utf8, [&](int marks, bool bareMark) {
        // Runs of marks with no base before them are left out.
        if (!bareMark)
            most = std::max(most, marks);
    });
    return most;
}
