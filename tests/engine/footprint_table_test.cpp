// The footprint table's text, its reader, its two lists and the masks read from it.
#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/string.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/footprint_table.h"

namespace {

using Position = std::pair<int, int>;

// Checks the footprint table against its documented text and against the code that reads it. Each
// entry is ".", a mark, "," and then "column-row:grey" triples. SplitTriples parses that list by
// its grammar and serves as the reference, while ReadPositions gathers what ReadFootprint yields.
// The tests compare the reader's positions with the split triples shifted up by 68 rows. They also
// check the entry counts, ordering, ranges, per-entry hashes and the base dot's grey levels, that
// the two list builders append entries in order, and that the masks set exactly the tested
// positions.
struct DocumentEntry {
    wchar_t mark;
    int pixels;
};

// Mark and pixel count of each entry, in list order, as the table lists them.
const DocumentEntry kDocumentEntries[kFootprintCount] = {
    {0x0315, 16}, {0x031B, 19}, {0x0340, 15}, {0x0341, 17}, {0x0358, 14}, {0x0321, 26},
    {0x0322, 29}, {0x0327, 20}, {0x0328, 19}, {0x0334, 36}, {0x0335, 13}, {0x0336, 18},
    {0x034F, 8},  {0x035C, 29}, {0x035D, 28}, {0x035E, 18}, {0x035F, 18}, {0x0360, 27},
    {0x0362, 25}, {0x0338, 40}, {0x0337, 34}, {0x0361, 35},
};

// The eight pixels of the base dot, as cell positions.
const std::vector<Position> kDotPositions = {{8, 11}, {9, 11}, {7, 12}, {8, 12},
                                             {9, 12}, {7, 13}, {8, 13}, {9, 13}};

// Collects the reader's callbacks as integer (column, row) pairs, in the order they are yielded; a
// non-whole value fails the check and is truncated toward zero when stored.
std::vector<Position> ReadPositions(const wxString& entry)
{
    std::vector<Position> positions;
    ReadFootprint(entry, [&](double column, double row) {
        // The table holds whole numbers only; a fraction would be a reading fault.
        EXPECT_EQ(column, static_cast<int>(column));
        EXPECT_EQ(row, static_cast<int>(row));
        positions.emplace_back(static_cast<int>(column), static_cast<int>(row));
    });
    return positions;
}

// Holds one triple exactly as written, so the row still carries the table's offset of 68.
struct Triple {
    int column;
    int row;
    int grey;
};

// Splits an entry's footprint list by its grammar, independently of the reader: triples
// "column-row:grey" of unsigned decimals without leading zeros, separated by ",".
std::vector<Triple> SplitTriples(const std::wstring& footprint)
{
    std::vector<Triple> triples;
    size_t at = 0;
    // Reads decimal digits from `at`, fails on an empty number or a leading zero, then requires
    // the terminator and steps past it even when the check fails; with terminator 0 (the grey) it
    // stops at the first non-digit. For example, "10-68:223" gives column 10, row 68 and grey 223.
    const auto number = [&](wchar_t terminator) {
        const size_t start = at;
        int value = 0;
        while (at < footprint.size() && footprint[at] >= L'0' && footprint[at] <= L'9') {
            value = value * 10 + (footprint[at++] - L'0');
        }
        EXPECT_GT(at, start) << "number expected at " << start;
        EXPECT_FALSE(at - start > 1 && footprint[start] == L'0') << "leading zero at " << start;
        if (terminator != 0) {
            EXPECT_TRUE(at < footprint.size() && footprint[at] == terminator)
                << "'" << static_cast<char>(terminator) << "' expected at " << at;
            ++at;
        }
        return value;
    };
    // HasFailure covers the whole running test, so after any failure, including one from an
    // earlier entry, later calls return no triples instead of a cascade of errors.
    while (at < footprint.size() && !::testing::Test::HasFailure()) {
        Triple t{};
        t.column = number(L'-');
        t.row = number(L':');
        t.grey = number(0);
        triples.push_back(t);
        if (at < footprint.size()) {
            EXPECT_EQ(footprint[at], L',') << "at " << at;
            ++at;
            EXPECT_LT(at, footprint.size()) << "list must end with a triple";
        }
    }
    return triples;
}

// Takes a plain function pointer, so only captureless lambdas can be passed, as the tests do.
int CountIf(const std::vector<Position>& positions, bool (*test)(const Position&))
{
    return static_cast<int>(std::count_if(positions.begin(), positions.end(), test));
}

TEST(FootprintTableText, EntriesHaveTheDocumentedShapeMarksAndSizes)
{
    // Both totals are compared with fixed sums over all entries, so a change in any entry's length
    // or pixel count shows here as well as per entry.
    size_t totalLength = 0;
    int totalTriples = 0;
    for (int i = 0; i < kFootprintCount; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const std::wstring entry = GlyphFootprint(i);
        // Four characters is the least the layout allows: dot, mark, comma and at least one
        // character of the list.
        ASSERT_GE(entry.size(), 4u);
        EXPECT_EQ(entry[0], L'.');
        EXPECT_EQ(entry[1], kDocumentEntries[i].mark);
        EXPECT_EQ(GlyphFootprintMark(i), kDocumentEntries[i].mark);
        EXPECT_EQ(entry[2], L',');
        // Checks that the raw array and the accessor give the same entry.
        EXPECT_EQ(kGlyphFootprints[i], GlyphFootprint(i));

        const std::vector<Triple> triples = SplitTriples(entry.substr(3));
        EXPECT_EQ(static_cast<int>(triples.size()), kDocumentEntries[i].pixels);
        for (size_t t = 0; t < triples.size(); ++t) {
            // With the offset of 68 removed, rows 67 to 85 become cell rows -1 to 17.
            EXPECT_LE(triples[t].column, 18);
            EXPECT_GE(triples[t].row, 67);
            EXPECT_LE(triples[t].row, 85);
            EXPECT_LE(triples[t].grey, 254);
            if (t > 0) {
                // Ordered by row, then column, strictly: no position twice.
                const Position before{triples[t - 1].row, triples[t - 1].column};
                const Position here{triples[t].row, triples[t].column};
                EXPECT_LT(before, here) << "triple " << t;
            }
        }
        totalLength += entry.size();
        totalTriples += static_cast<int>(triples.size());
    }
    EXPECT_EQ(totalLength, 4445u);
    EXPECT_EQ(totalTriples, 504);
}

TEST(FootprintTableText, EntriesMatchTheTableTextExactly)
{
    // FNV-1a over the 16-bit code units of each entry string, worked out from the
    // published table with a separate script; any changed, lost or added character shows.
    const uint32_t kEntryHashes[kFootprintCount] = {
        0x51166282, 0x64ac3233, 0x9cd3ce99, 0x94221b6b, 0x54dbf31f, 0x70337cc4,
        0x3ecdb060, 0xfe96b47d, 0x951bdcab, 0xb8846342, 0x9e9e4919, 0xbbd44d0d,
        0xcae14855, 0x82f64a34, 0x72c99b62, 0x4c8cc27e, 0xdaafedd9, 0x790251e4,
        0x3e6c3f26, 0xa60cbe38, 0x5ff0df70, 0x3711d0c1,
    };
    for (int i = 0; i < kFootprintCount; ++i) {
        // The 32-bit FNV-1a offset basis; each code unit is XORed in and then multiplied by the
        // FNV prime, wrapping mod 2^32.
        uint32_t hash = 0x811c9dc5u;
        for (const wchar_t* c = GlyphFootprint(i); *c != 0; ++c) {
            hash = (hash ^ static_cast<uint32_t>(*c)) * 0x01000193u;
        }
        EXPECT_EQ(hash, kEntryHashes[i]) << "entry " << i + 1;
    }
}

TEST(FootprintTableText, EveryEntryHoldsTheBaseDotWithItsGreyLevels)
{
    const int kDotGreys[8] = {223, 253, 226, 0, 60, 234, 17, 100};
    const int kHookBelowDotGreys[8] = {223, 253, 226, 0, 60, 222, 0, 0};
    for (int i = 0; i < kFootprintCount; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        std::map<Position, int> greyAt;
        for (const Triple& t : SplitTriples(std::wstring(GlyphFootprint(i)).substr(3))) {
            // Keys each grey by its cell position, with 68 taken off the row, so it can be looked
            // up with kDotPositions.
            greyAt[{t.column, t.row - 68}] = t.grey;
        }
        // The entry with mark 0x0321 has different greys for its last three dot pixels: 222, 0 and
        // 0 where the others have 234, 17 and 100.
        const int* greys = kDocumentEntries[i].mark == 0x0321 ? kHookBelowDotGreys : kDotGreys;
        for (size_t d = 0; d < kDotPositions.size(); ++d) {
            const auto found = greyAt.find(kDotPositions[d]);
            ASSERT_NE(found, greyAt.end()) << "dot pixel " << d;
            EXPECT_EQ(found->second, greys[d]) << "dot pixel " << d;
        }
    }
}

TEST(FootprintReader, YieldsOnePositionPerTripleWithTheRowOffsetRemoved)
{
    for (int i = 0; i < kFootprintCount; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const std::vector<Position> read = ReadPositions(GlyphFootprint(i));
        const std::vector<Triple> split = SplitTriples(std::wstring(GlyphFootprint(i)).substr(3));
        ASSERT_EQ(read.size(), split.size());
        for (size_t t = 0; t < read.size(); ++t) {
            // Both the count and the order must match; only the row offset of 68 differs.
            EXPECT_EQ(read[t], Position(split[t].column, split[t].row - 68)) << "triple " << t;
        }
    }
}

TEST(FootprintReader, DocumentedEntries)
{
    // Index 0 is the first entry, mark 0x0315, with 16 pixels.
    const std::vector<Position> commaAbove = ReadPositions(GlyphFootprint(0));
    ASSERT_EQ(commaAbove.size(), 16u);
    EXPECT_EQ(commaAbove.front(), Position(10, 0));
    EXPECT_EQ(commaAbove[1].second, 0);
    EXPECT_EQ(commaAbove.back(), Position(9, 13));
    EXPECT_EQ(CountIf(commaAbove, [](const Position& p) { return p.second == 0; }), 2);

    const std::vector<Position> invertedBreve = ReadPositions(GlyphFootprint(21));
    EXPECT_EQ(invertedBreve.size(), 35u);
    // Rows -1 and 0 come from table rows 67 and 68, above the cell's first tested row.
    EXPECT_EQ(CountIf(invertedBreve, [](const Position& p) { return p.second == -1; }), 12);
    EXPECT_EQ(CountIf(invertedBreve, [](const Position& p) { return p.second == 0; }), 11);

    // Indices 9 and 19 (marks 0x0334 and 0x0338) each have three pixels in column 0, which the
    // masks never test.
    for (int index : {9, 19}) {
        EXPECT_EQ(CountIf(ReadPositions(GlyphFootprint(index)),
                          [](const Position& p) { return p.first == 0; }),
                  3)
            << "entry " << index + 1;
    }

    // Index 12 (mark 0x034F, 8 pixels) holds only the base dot.
    EXPECT_EQ(ReadPositions(GlyphFootprint(12)), kDotPositions);
}

TEST(FootprintReader, FollowsTheCharacterRules)
{
    struct Case {
        const wchar_t* text;
        std::vector<Position> expected;
    };
    const Case cases[] = {
        // Characters 0 to 2 are never read, whatever they hold; the column starts at 0.
        {L"1-70:5", {{0, -68}}},
        // Characters other than letters, digits, "-", ":" and "," are skipped.
        {L".x,1 2-7\t0:5", {{12, 2}}},
        // The row may lie above the cell; the grey level is never needed.
        {L".x,4-67:,5-68", {{4, -1}}},
        // ":" empties the accumulator, so the next number starts afresh.
        {L".x,1-70:99-71:0", {{1, 2}, {99, 3}}},
        // "," drops the grey level, which would otherwise run into the next column.
        {L".x,1-70:5,2-71:0", {{1, 2}, {2, 3}}},
        // Without ":" nothing is yielded.
        {L".x,1-70", {}},
        {L".x,", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadPositions(c.text), c.expected) << wxString(c.text);
    }
}

TEST(FootprintLists, MainAndSecondPassListsAppendEntriesInOrder)
{
    // The element added first shows that appending leaves existing items in place.
    wxArrayString list;
    list.Add("kept");
    AppendMainFootprintList(list);
    ASSERT_EQ(list.GetCount(), 1u + kFootprintCount);
    EXPECT_EQ(list[0], "kept");
    AppendSecondPassFootprintList(list);
    ASSERT_EQ(list.GetCount(), 1u + kFootprintCount + kSecondPassCount);
    for (int i = 0; i < kFootprintCount; ++i) {
        EXPECT_EQ(list[1 + i], GlyphFootprint(i));
    }
    for (int i = 0; i < kSecondPassCount; ++i) {
        // The second-pass list repeats the first kSecondPassCount entries in order; its last
        // item's mark must be 0x0338, which is the entry at index 19.
        EXPECT_EQ(list[1 + kFootprintCount + i], GlyphFootprint(i));
    }
    EXPECT_EQ(list.Last()[1], wxUniChar(0x0338));
}

TEST(FootprintMasks, HoldExactlyTheTestedPositionsOfEachEntry)
{
    const FootprintMaskTable& table = FootprintMasks();
    for (int i = 0; i < kFootprintCount; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const FootprintMask& mask = table.entries[i];
        EXPECT_EQ(mask.mark, kDocumentEntries[i].mark);
        EXPECT_TRUE(mask.positionsUnique);
        const std::vector<Position> read = ReadPositions(GlyphFootprint(i));
        EXPECT_EQ(mask.positions, read);

        // Only positions with column and row strictly between 0 and kFootprintMaskSide are
        // expected, so column 0 and rows at or below 0 are left out even though the reader yields
        // them.
        std::vector<bool> expected(kFootprintMaskSide * kFootprintMaskSide, false);
        for (const Position& p : read) {
            if (p.first > 0 && p.second > 0 && p.first < kFootprintMaskSide
                && p.second < kFootprintMaskSide) {
                expected[p.second * kFootprintMaskSide + p.first] = true;
            }
        }
        // Bit b stands for column b % side and row b / side, stored in word b / 64 at shift b %
        // 64; any padding bits beyond side × side must be clear.
        for (int bit = 0; bit < kFootprintMaskWords * 64; ++bit) {
            const bool set = (mask.bits[bit / 64] >> (bit % 64)) & 1;
            const bool want = bit < static_cast<int>(expected.size()) && expected[bit];
            EXPECT_EQ(set, want) << "column " << bit % kFootprintMaskSide << ", row "
                                 << bit / kFootprintMaskSide;
        }
    }
}

TEST(FootprintMasks, CoverColumns1To18AndRows1To17)
{
    // Footprints reach cell columns 0 to 18 and rows -1 to 17; column 0 and rows below 1
    // are never tested.
    const FootprintMaskTable& table = FootprintMasks();
    EXPECT_EQ(table.firstColumn, 1);
    EXPECT_EQ(table.lastColumn, 18);
    EXPECT_EQ(table.firstRow, 1);
    EXPECT_EQ(table.lastRow, 17);
    EXPECT_EQ(table.reachColumn, 18);
    EXPECT_EQ(table.reachRow, 17);
}

} // namespace
