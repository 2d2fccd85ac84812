/*
 * Holds the fixed table of 22 combining-mark entries, each a wide string of ".", the mark, "," and
 * then its pixel triples, and offers lookups into it by index or by mark. Two readers turn an
 * entry's text into data: ReadFootprintPixels yields every column, row and grey triple, while
 * ReadFootprintMasks uses the header's ReadFootprint template to pack each entry's tested
 * positions into a bit mask and to measure the box they span. FootprintMasks builds that mask
 * table from kGlyphFootprints on its first call and hands out the same table afterwards. The
 * append functions copy whole entry strings into a wxArrayString, either all of them or the first
 * twenty.
 */
#include "engine/footprint_table.h"

#include <wx/debug.h>

#include <algorithm>
#include <cwchar>

// ".", the mark, ",", then the footprint list. The eight pixels of the base dot (columns
// 8 and 9 on row 79, columns 7 to 9 on rows 80 and 81) are part of every entry.
const wchar_t* const kGlyphFootprints[kFootprintCount] = {
    // 1: U+0315 COMBINING COMMA ABOVE RIGHT, 16 pixels
    L".\u0315," L"10-68:250,11-68:232,10-69:183,11-69:12,10-70:115,11-70:62,10-71:34,11-71:208,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 2: U+031B COMBINING HORN, 19 pixels
    L".\u031B," L"10-73:236,11-73:24,8-74:239,9-74:190,10-74:224,11-74:20,8-75:249,9-75:80,10-75:2,11-75:91,10-76:228,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 3: U+0340 COMBINING GRAVE TONE MARK, 15 pixels
    L".\u0340," L"6-72:47,7-72:109,6-73:243,7-73:108,8-73:89,8-74:218,9-74:190,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 4: U+0341 COMBINING ACUTE TONE MARK, 17 pixels
    L".\u0341," L"8-72:254,9-72:138,10-72:31,7-73:253,8-73:118,9-73:91,10-73:232,7-74:221,8-74:199,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 5: U+0358 COMBINING DOT ABOVE RIGHT, 14 pixels
    L".\u0358," L"9-69:182,10-69:15,11-69:244,9-70:185,10-70:28,11-70:246,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 6: U+0321 COMBINING PALATALIZED HOOK BELOW, 26 pixels
    L".\u0321," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:222,8-81:0,9-81:0,7-82:243,8-82:0,9-82:131,4-83:206,5-83:236,7-83:241,8-83:0,9-83:152,4-84:158,5-84:113,7-84:196,8-84:6,9-84:244,4-85:200,5-85:36,6-85:44,7-85:34,8-85:165",
    // 7: U+0322 COMBINING RETROFLEX HOOK BELOW, 29 pixels
    L".\u0322," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,4-81:239,5-81:0,6-81:164,7-81:234,8-81:17,9-81:100,4-82:239,5-82:0,6-82:164,4-83:241,5-83:0,6-83:149,8-83:252,9-83:138,4-84:253,5-84:39,6-84:59,8-84:226,9-84:21,5-85:234,6-85:66,7-85:42,8-85:25,9-85:101",
    // 8: U+0327 COMBINING CEDILLA, 20 pixels
    L".\u0327," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100,6-82:252,7-82:138,7-83:134,8-83:152,5-84:233,6-84:253,7-84:144,8-84:54,5-85:157,6-85:4,7-85:20,8-85:178",
    // 9: U+0328 COMBINING OGONEK, 19 pixels
    L".\u0328," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100,5-83:253,6-83:91,7-83:213,5-84:230,6-84:15,7-84:249,8-84:243,5-85:247,6-85:60,7-85:4,8-85:63",
    // 10: U+0334 COMBINING TILDE OVERLAY, 36 pixels
    L".\u0334," L"1-75:253,2-75:223,8-75:239,9-75:116,0-76:45,1-76:0,2-76:0,3-76:9,4-76:87,5-76:170,6-76:219,7-76:214,8-76:96,9-76:108,0-77:0,1-77:75,2-77:97,3-77:20,4-77:40,5-77:0,6-77:0,7-77:0,8-77:81,9-77:254,0-78:205,5-78:225,6-78:184,7-78:215,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 11: U+0335 COMBINING SHORT STROKE OVERLAY, 13 pixels
    L".\u0335," L"6-77:188,7-77:30,8-77:30,9-77:30,10-77:71,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 12: U+0336 COMBINING LONG STROKE OVERLAY, 18 pixels
    L".\u0336," L"1-77:96,2-77:30,3-77:30,4-77:30,5-77:30,6-77:30,7-77:30,8-77:30,9-77:30,10-77:86,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 13: U+034F COMBINING GRAPHEME JOINER, 8 pixels
    L".\u034F," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 14: U+035C COMBINING DOUBLE BREVE BELOW, 29 pixels
    L".\u035C," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100,6-82:246,7-82:252,15-82:218,6-83:249,7-83:101,8-83:133,9-83:202,10-83:237,11-83:244,12-83:223,13-83:170,14-83:91,15-83:204,7-84:254,8-84:162,9-84:62,10-84:14,11-84:6,12-84:35,13-84:116,14-84:240",
    // 15: U+035D COMBINING DOUBLE BREVE, 28 pixels
    L".\u035D," L"6-71:251,15-71:240,6-72:244,7-72:104,8-72:161,9-72:230,12-72:250,13-72:198,14-72:111,15-72:184,7-73:250,8-73:135,9-73:34,10-73:8,11-73:15,12-73:11,13-73:89,14-73:221,10-74:243,11-74:235,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 16: U+035E COMBINING DOUBLE MACRON, 18 pixels
    L".\u035E," L"6-73:214,7-73:86,8-73:86,9-73:86,10-73:86,11-73:86,12-73:86,13-73:86,14-73:86,15-73:110,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 17: U+035F COMBINING DOUBLE MACRON BELOW, 18 pixels
    L".\u035F," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100,6-83:214,7-83:86,8-83:86,9-83:86,10-83:86,11-83:86,12-83:86,13-83:86,14-83:86,15-83:110",
    // 18: U+0360 COMBINING DOUBLE TILDE, 27 pixels
    L".\u0360," L"15-71:241,7-72:219,8-72:51,9-72:15,10-72:35,11-72:142,12-72:242,13-72:251,14-72:162,15-72:161,6-73:240,7-73:109,8-73:243,10-73:198,11-73:82,12-73:16,13-73:32,14-73:142,6-74:252,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
    // 19: U+0362 COMBINING DOUBLE RIGHTWARDS ARROW BELOW, 25 pixels
    L".\u0362," L"8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100,14-82:254,13-83:252,14-83:119,15-83:254,6-84:229,7-84:147,8-84:147,9-84:147,10-84:147,11-84:147,12-84:147,13-84:147,14-84:128,15-84:102,13-85:252,14-85:118,15-85:254",
    // 20: U+0338 COMBINING LONG SOLIDUS OVERLAY, 40 pixels
    L".\u0338," L"9-69:152,10-69:233,8-70:182,9-70:43,7-71:213,8-71:24,9-71:246,6-72:233,7-72:23,8-72:224,5-73:244,6-73:39,7-73:195,4-74:250,5-74:67,6-74:161,3-75:254,4-75:100,5-75:122,3-76:140,4-76:83,2-77:180,3-77:49,1-78:212,2-78:27,3-78:249,0-79:232,1-79:24,2-79:231,8-79:223,9-79:253,0-80:38,1-80:202,7-80:226,8-80:0,9-80:60,0-81:168,7-81:234,8-81:17,9-81:100",
    // 21: U+0337 COMBINING SHORT SOLIDUS OVERLAY, 34 pixels
    L".\u0337," L"9-72:240,10-72:210,8-73:250,9-73:62,10-73:197,8-74:112,9-74:142,7-75:173,8-75:80,6-76:219,7-76:35,5-77:240,6-77:32,7-77:235,4-78:251,5-78:66,6-78:189,4-79:118,5-79:134,8-79:223,9-79:253,3-80:179,4-80:72,7-80:226,8-80:0,9-80:60,2-81:223,3-81:32,4-81:254,7-81:234,8-81:17,9-81:100,2-82:166,3-82:230",
    // 22: U+0361 COMBINING DOUBLE INVERTED BREVE, 35 pixels
    L".\u0361," L"5-67:247,6-67:149,7-67:79,8-67:39,9-67:17,10-67:10,11-67:10,12-67:11,13-67:19,14-67:39,15-67:80,16-67:172,4-68:203,5-68:61,6-68:146,7-68:211,8-68:239,9-68:253,13-68:247,14-68:225,15-68:178,16-68:93,17-68:84,3-69:254,4-69:165,17-69:216,18-69:245,8-79:223,9-79:253,7-80:226,8-80:0,9-80:60,7-81:234,8-81:17,9-81:100",
};

const wchar_t* GlyphFootprint(int index)
{
    // Callers must pass 0 to 21; past the assertion the index goes straight into the array.
    wxASSERT(index >= 0 && index < kFootprintCount);
    return kGlyphFootprints[index];
}

wchar_t GlyphFootprintMark(int index)
{
    // Character 1 is the mark because every entry starts with "." before it; index 0, for example,
    // gives U+0315.
    return GlyphFootprint(index)[1];
}

int GlyphFootprintIndex(wchar_t mark)
{
    // A linear search over the 22 entries in list order, and the first entry whose mark matches
    // wins.
    for (int i = 0; i < kFootprintCount; ++i) {
        if (GlyphFootprintMark(i) == mark)
            return i;
    }
    // -1 is also the answer for the "." and "," that frame each entry, since only character 1 is
    // ever compared.
    return -1;
}

void AppendMainFootprintList(wxArrayString& list)
{
    for (int i = 0; i < kFootprintCount; ++i) {
        // Each Add takes the whole entry string, base dot, mark and comma included, not just the
        // footprint list.
        list.Add(kGlyphFootprints[i]);
    }
}

void AppendSecondPassFootprintList(wxArrayString& list)
{
    // kSecondPassCount is 20, so indices 0 to 19 go in and the last two entries, U+0337 and
    // U+0361, are left out.
    for (int i = 0; i < kSecondPassCount; ++i) {
        list.Add(kGlyphFootprints[i]);
    }
}

std::vector<FootprintPixel> ReadFootprintPixels(const wchar_t* entry)
{
    std::vector<FootprintPixel> pixels;
    // Skipping three characters steps over ".", the mark and ",", so p starts on the first column
    // digit.
    const wchar_t* p = entry + 3;
    while (*p != L'\0') {
        wchar_t* end = nullptr;
        FootprintPixel pixel{};
        // wcstol leaves end on the "-" after the column; end + 1 steps past that separator, just
        // as the next parse steps past ":".
        pixel.column = static_cast<int>(std::wcstol(p, &end, 10));
        // For example, "8-79:223" gives column 8, row 79 - 68 = 11 and grey 223.
        pixel.row = static_cast<int>(std::wcstol(end + 1, &end, 10)) - static_cast<int>(kFootprintRowOffset);
        pixel.grey = static_cast<int>(std::wcstol(end + 1, &end, 10));
        pixels.push_back(pixel);
        // After the grey, end sits either on the "," between triples or on the terminator; only a
        // comma is stepped over, so the loop stops at the terminator.
        p = *end == L',' ? end + 1 : end;
    }
    return pixels;
}

FootprintMaskTable ReadFootprintMasks(const wchar_t* const (&entries)[kFootprintCount])
{
    FootprintMaskTable table;
    // The first row and column start at the side, above any tested value, so the first tested
    // position sets them through min; the last ones start at -1 from the struct.
    table.firstRow = kFootprintMaskSide;
    table.firstColumn = kFootprintMaskSide;
    for (int i = 0; i < kFootprintCount; ++i) {
        FootprintMask& entry = table.entries[i];
        entry.mark = entries[i][1];
        // The masks are read with the header's ReadFootprint rather than ReadFootprintPixels, so
        // the positions they hold come from that character-by-character walk.
        ReadFootprint(entries[i], [&](double column, double row) {
            // The digits in the table are whole numbers, so truncating to int loses nothing here.
            const int x = static_cast<int>(column);
            const int y = static_cast<int>(row);
            entry.positions.emplace_back(x, y);
            // Reach is updated before the bounds test, so it also counts positions that are never
            // tested, such as column 0 of the tilde overlay or row 0 from raster row 68.
            table.reachColumn = std::max(table.reachColumn, x);
            table.reachRow = std::max(table.reachRow, y);
            // Same bounds as fitting: the lower bounds are strict.
            if (!(column > 0 && row > 0 && column < kFootprintMaskSide && row < kFootprintMaskSide)) {
                return;
            }
            // For example, column 8, row 11 gives bit 11 * 20 + 8 = 228, which is bit 36 of word
            // 3; the 400 bits fill 7 words.
            const int bit = y * kFootprintMaskSide + x;
            const uint64_t flag = uint64_t{1} << (bit % 64);
            // A bit that is already set means the entry yielded this position before, so a
            // popcount over the mask would count fewer positions than the entry lists.
            if (entry.bits[bit / 64] & flag) {
                entry.positionsUnique = false;
            }
            entry.bits[bit / 64] |= flag;
            // Only tested positions widen this box, which is why it can be smaller than the reach.
            table.firstRow = std::min(table.firstRow, y);
            table.lastRow = std::max(table.lastRow, y);
            table.firstColumn = std::min(table.firstColumn, x);
            table.lastColumn = std::max(table.lastColumn, x);
        });
    }
    return table;
}

const FootprintMaskTable& FootprintMasks()
{
    // A function-local static is built once, on the first call, and C++ runs that build only once
    // even when threads call at the same time; every later call returns the same table.
    static const FootprintMaskTable table = ReadFootprintMasks(kGlyphFootprints);
    return table;
}
