// Cell fitting: documented results, and the fast path checked against the literal
// reading of the algorithm on many generated cells.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/string.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/cell_fitting.h"
#include "engine/fit_cell_image.h"
#include "engine/footprint_table.h"
#include "engine/literal_fit_cell.h"
#include "support/reference_state.h"

namespace {

// "U+002E U+0321 ..." so that a mismatch shows which marks differ.
std::string CodePoints(const wxString& text)
{
    // Each code point is written as "U+" followed by at least four upper-case hex digits, with a
    // space before every entry except the first, so a full stop gives "U+002E". Sixteen bytes
    // holds the space, the prefix, eight digits and the terminator.
    std::string out;
    for (wxUniChar c : text) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ",
                      static_cast<unsigned>(c.GetValue()));
        out += buffer;
    }
    return out;
}

// The fill character comes first, followed by the marks in the given order. With an empty list
// this is the fill alone, which is the expected text whenever nothing passes.
wxString Text(wchar_t fill, const std::vector<wchar_t>& marks)
{
    wxString text(wxUniChar(fill), 1);
    for (wchar_t mark : marks) {
        text += wxUniChar(mark);
    }
    return text;
}

// The image is made without clearing, so the SetRGB call over the whole rectangle is what gives
// every pixel a defined colour. It has no alpha channel, and its size defaults to one cell.
wxImage SolidCell(unsigned char red, unsigned char green, unsigned char blue,
                  int width = kCellSize, int height = kCellSize)
{
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    return image;
}

// Black counts as dark under the rule PaintPixel follows: no channel is at 255.
void SetDark(wxImage& image, int x, int y)
{
    image.SetRGB(x, y, 0, 0, 0);
}

// The reference state is shared across all tests, so it is reset before and after each one so that
// one test's settings or mark count cannot leak into the next.
class CellFitting : public ::testing::Test {
protected:
    void SetUp() override { ResetReferenceState(); }
    void TearDown() override { ResetReferenceState(); }

    // Resetting first returns every field not set here to its default. markCount works as a
    // running total: the tests check that fitting raises it by the number of marks added.
    static void UseSettings(wchar_t fill, int threshold, bool cancel, double marks)
    {
        ResetReferenceState();
        referenceState.fillChar = fill;
        referenceState.tintThreshold = threshold;
        referenceState.cancelRequested = cancel;
        referenceState.markCount = marks;
    }

    // Fits `cell` both ways under the same settings and expects the same text and the
    // same growth of markCount.
    static void ExpectSameAsLiteral(const wxImage& cell, wchar_t fill, int threshold, bool cancel)
    {
        // Both fits add to markCount, so each starts from the same value of 3, and the two totals
        // can then be compared directly.
        UseSettings(fill, threshold, cancel, 3);
        const wxString literal = LiteralFitCell(cell);
        const double literalMarks = referenceState.markCount;
        UseSettings(fill, threshold, cancel, 3);
        const wxString fast = FitCell(cell);
        EXPECT_EQ(CodePoints(fast), CodePoints(literal))
            << "threshold " << threshold << (cancel ? ", cancelled" : "");
        EXPECT_EQ(referenceState.markCount, literalMarks);
        // The text is the fill followed by the marks, so the count must grow by exactly length
        // minus one.
        EXPECT_EQ(referenceState.markCount, 3 + static_cast<double>(fast.length() - 1));
        // The kernels read a full cell through a row stride, so they are only called on images of
        // exactly the cell size, whose packed RGB rows are kCellSize * 3 bytes apart. secondPass
        // is !cancel, matching the cancelled cases below, which produce one group of marks instead
        // of three.
        if (cell.IsOk() && cell.GetWidth() == kCellSize && cell.GetHeight() == kCellSize) {
            EXPECT_EQ(CodePoints(FitWithKernels(cell.GetData(), kCellSize * 3, fill, threshold, !cancel)),
                      CodePoints(literal));
        }
    }

    // Fits with both builds of the pixel kernel, expecting them to agree, and returns the text.
    static wxString FitWithKernels(const unsigned char* topLeft, size_t stride, wchar_t fill,
                                   int threshold, bool secondPass)
    {
        // The kernels write into these buffers and return a length. The strings are built from
        // that length, so nothing past the written part is read.
        wchar_t fast[kMaxCellTextLength];
        wchar_t portable[kMaxCellTextLength];
        const size_t fastLength = FitCellPixels(topLeft, stride, fill, threshold, secondPass, fast);
        const size_t portableLength =
            FitCellPixelsPortable(topLeft, stride, fill, threshold, secondPass, portable);
        // A mismatch between the builds is reported here, but the fast build's text is still
        // returned, so callers also compare it against their own expectation.
        EXPECT_EQ(CodePoints(wxString(portable, portableLength)), CodePoints(wxString(fast, fastLength)))
            << "portable build of the kernel";
        return wxString(fast, fastLength);
    }
};

// ---- Documented results ---------------------------------------------------------------

const std::vector<wchar_t> kBlackPassing = {0x0321, 0x0322, 0x0334, 0x035C, 0x035D,
                                            0x0360, 0x0362, 0x0338, 0x0337};

// The groups are concatenated in the order given, which is how the expected mark sequences below
// are put together from repeated groups.
std::vector<wchar_t> Join(std::initializer_list<std::vector<wchar_t>> groups)
{
    std::vector<wchar_t> all;
    for (const auto& group : groups) {
        all.insert(all.end(), group.begin(), group.end());
    }
    return all;
}

TEST_F(CellFitting, AllBlackCellGivesTheDocumentedMarks)
{
    const std::vector<wchar_t> secondPassOfBlack = {0x0321, 0x0322, 0x0334, 0x035C,
                                                    0x035D, 0x0360, 0x0362, 0x0338};
    const std::vector<wchar_t> at25 = {0x0321, 0x0322, 0x0334, 0x035C,
                                       0x035D, 0x0360, 0x0338, 0x0337};
    const std::vector<wchar_t> at25Second = {0x0321, 0x0322, 0x0334, 0x035C,
                                             0x035D, 0x0360, 0x0338};
    struct Case {
        int threshold;
        bool cancel;
        wchar_t fill;
        std::vector<wchar_t> marks;
    };
    const Case cases[] = {
        {20, false, L'.', Join({kBlackPassing, kBlackPassing, secondPassOfBlack})},
        {21, false, L'.', Join({kBlackPassing, kBlackPassing, secondPassOfBlack})},
        {24, false, 0x00A0, Join({kBlackPassing, kBlackPassing, secondPassOfBlack})},
        {25, false, L'-', Join({at25, at25, at25Second})},
        {30, false, L',', {0x0334, 0x0338, 0x0337, 0x0334, 0x0338, 0x0337, 0x0334, 0x0338}},
        {20, true, L'.', kBlackPassing},
        {30, true, L'.', {0x0334, 0x0338, 0x0337}},
    };
    // These check the expected counts by hand: 9 + 9 + 8 = 26 marks below threshold 25, and 8 + 8
    // + 7 = 23 at 25.
    ASSERT_EQ(cases[0].marks.size(), 26u);
    ASSERT_EQ(cases[3].marks.size(), 23u);
    for (const Case& c : cases) {
        // Grey 254 has no channel at 255, so it must count as dark exactly like black and give the
        // same marks.
        for (const auto& rgb : {std::vector<unsigned char>{0, 0, 0}, {254, 254, 254}}) {
            // Starting the count at 100 shows that fitting adds exactly one per mark in the text.
            UseSettings(c.fill, c.threshold, c.cancel, 100);
            const wxString text = FitCell(SolidCell(rgb[0], rgb[1], rgb[2]));
            EXPECT_EQ(CodePoints(text), CodePoints(Text(c.fill, c.marks)))
                << "threshold " << c.threshold << ", grey " << int(rgb[0]);
            EXPECT_EQ(referenceState.markCount, 100 + static_cast<double>(c.marks.size()));
        }
    }
}

// Red, green and blue each have a channel at 255, and so does the grey whose blue is 255, so all
// of them count as light. The empty image also gives the fill alone.
TEST_F(CellFitting, CellsWithoutCountedDarkPixelsGiveTheFillCharacterAlone)
{
    wxImage edgesOnly = SolidCell(255, 255, 255);
    for (int i = 0; i < kCellSize; ++i) {
        // Column 0 and row 0 are never tested; column 19 and rows 18 and 19 lie outside
        // every footprint.
        for (const auto& [x, y] : {std::pair<int, int>{0, i}, {i, 0}, {19, i}, {i, 18}, {i, 19}}) {
            SetDark(edgesOnly, x, y);
        }
    }
    const struct {
        const char* name;
        wxImage cell;
    } cases[] = {
        {"white", SolidCell(255, 255, 255)},
        {"red", SolidCell(255, 0, 0)},
        {"green", SolidCell(0, 255, 0)},
        {"blue", SolidCell(0, 0, 255)},
        {"grey with white blue", SolidCell(254, 254, 255)},
        {"empty", wxImage()},
        {"dark edges only", edgesOnly},
    };
    for (const auto& c : cases) {
        for (wchar_t fill : {L'.', L'\u00A0', L'-', L','}) {
            // Even at threshold 0 no mark appears, because a mark needs more hits than the
            // threshold and none of these cells has any counted dark pixel.
            UseSettings(fill, 0, false, 7);
            EXPECT_EQ(CodePoints(FitCell(c.cell)), CodePoints(Text(fill, {}))) << c.name;
            // No marks were added, so the count stays at the 7 it started from.
            EXPECT_EQ(referenceState.markCount, 7) << c.name;
        }
    }
}

TEST_F(CellFitting, EdgesOfTheCellNeverChangeTheResult)
{
    // The cell is black everywhere except the untested and uncovered edges, which are made white.
    // It must fit exactly like a fully black cell at every threshold from 0 to 40.
    wxImage blackInside = SolidCell(0, 0, 0);
    for (int i = 0; i < kCellSize; ++i) {
        for (const auto& [x, y] : {std::pair<int, int>{0, i}, {i, 0}, {19, i}, {i, 18}, {i, 19}}) {
            blackInside.SetRGB(x, y, 255, 255, 255);
        }
    }
    for (int threshold = 0; threshold <= 40; ++threshold) {
        UseSettings(L'.', threshold, false, 0);
        const wxString black = FitCell(SolidCell(0, 0, 0));
        EXPECT_EQ(CodePoints(FitCell(blackInside)), CodePoints(black)) << threshold;
    }
}

TEST_F(CellFitting, MostHitsOfEachMarkComeFromAnAllBlackCell)
{
    // Each pair is a mark and its hit count on an all-black cell. There are 22 pairs, one per
    // footprint.
    const std::pair<wchar_t, int> maxHits[kFootprintCount] = {
        {0x0315, 14}, {0x031B, 19}, {0x0340, 15}, {0x0341, 17}, {0x0358, 14}, {0x0321, 26},
        {0x0322, 29}, {0x0327, 20}, {0x0328, 19}, {0x0334, 33}, {0x0335, 13}, {0x0336, 18},
        {0x034F, 8},  {0x035C, 29}, {0x035D, 28}, {0x035E, 18}, {0x035F, 18}, {0x0360, 27},
        {0x0362, 25}, {0x0338, 37}, {0x0337, 34}, {0x0361, 12},
    };
    const wxImage black = SolidCell(0, 0, 0);
    const unsigned char* pixels = black.GetData();
    for (const auto& [mark, hits] : maxHits) {
        const auto passes = [&](int threshold) {
            return FitWithKernels(pixels, kCellSize * 3, L'.', threshold, false).Find(wxUniChar(mark))
                   != wxNOT_FOUND;
        };
        // A mark appears when the threshold is one below its hit count and disappears when the
        // threshold equals it, so passing needs strictly more hits than the threshold.
        EXPECT_TRUE(passes(hits - 1)) << std::hex << int(mark);
        EXPECT_FALSE(passes(hits)) << std::hex << int(mark);
        for (int threshold : {hits - 1, hits}) {
            // The literal reading is checked the same way, with cancel set so that, like the
            // kernel call with secondPass false, it runs only the first pass.
            UseSettings(L'.', threshold, true, 0);
            EXPECT_EQ(LiteralFitCell(black).Find(wxUniChar(mark)) != wxNOT_FOUND, threshold < hits)
                << "literal reading, " << std::hex << int(mark);
        }
    }
}

TEST_F(CellFitting, BaseDotAloneReachesEightHitsInEveryFootprint)
{
    // Eight dark pixels, so a footprint passes only when the threshold is below 8.
    wxImage dot = SolidCell(255, 255, 255);
    for (const auto& [x, y] : {std::pair<int, int>{8, 11}, {9, 11}, {7, 12}, {8, 12}, {9, 12},
                               {7, 13}, {8, 13}, {9, 13}}) {
        SetDark(dot, x, y);
    }
    // At 20 and at 8 no footprint passes, so only the fill remains.
    for (int threshold : {20, 8}) {
        UseSettings(L'.', threshold, false, 0);
        EXPECT_EQ(FitCell(dot), ".") << threshold;
    }
    UseSettings(L'.', 7, false, 0);
    const wxString all = FitCell(dot);
    // At threshold 7 the text reaches the maximum length: the fill, every footprint's mark twice
    // in table order, and a final 0x0338, which with 22 footprints is 1 + 22 + 22 + 1 = 46
    // characters.
    ASSERT_EQ(all.length(), kMaxCellTextLength);
    for (int i = 0; i < kFootprintCount; ++i) {
        EXPECT_EQ(all[1 + i], wxUniChar(GlyphFootprintMark(i)));
        EXPECT_EQ(all[1 + kFootprintCount + i], wxUniChar(GlyphFootprintMark(i)));
    }
    EXPECT_EQ(all.Last(), wxUniChar(0x0338));
}

TEST_F(CellFitting, AlphaIsIgnored)
{
    // Every pixel is black with alpha 0. The expected result is the all-black text at threshold
    // 20, so the alpha channel must not affect the outcome.
    wxImage transparentBlack = SolidCell(0, 0, 0);
    transparentBlack.InitAlpha();
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            transparentBlack.SetAlpha(x, y, 0);
        }
    }
    UseSettings(L'.', 20, false, 0);
    EXPECT_EQ(CodePoints(FitCell(transparentBlack)),
              CodePoints(Text(L'.', Join({kBlackPassing, kBlackPassing,
                                          {0x0321, 0x0322, 0x0334, 0x035C, 0x035D, 0x0360,
                                           0x0362, 0x0338}}))));
}

TEST_F(CellFitting, RepeatedPositionOfAnEntryCountsEachTime)
{
    // Entry 1 lists (5, 7) twice; entry 2 lists it once; the others lie outside the cell.
    const wchar_t* entries[kFootprintCount];
    entries[0] = L".\u0300,5-75:0,5-75:9,6-75:0";
    entries[1] = L".\u0301,5-75:0,6-75:0";
    for (int i = 2; i < kFootprintCount; ++i) {
        entries[i] = L".\u0302,0-68:0";
    }
    // The table is built from the entries given here rather than the glyph table, so this test
    // controls exactly which positions each entry tests.
    const FootprintMaskTable table = ReadFootprintMasks(entries);
    EXPECT_FALSE(table.entries[0].positionsUnique);
    EXPECT_TRUE(table.entries[1].positionsUnique);

    // Only one pixel is dark. It counts twice for entry 1 and once for entry 2.
    wxImage cell = SolidCell(255, 255, 255);
    SetDark(cell, 5, 7);
    const struct {
        int threshold;
        const wchar_t* text;
    } cases[] = {
        {2, L"."},
        {1, L".\u0300\u0300\u0300"},
        {0, L".\u0300\u0301\u0300\u0301\u0300\u0301"},
    };
    for (const auto& c : cases) {
        wchar_t text[kMaxCellTextLength];
        const size_t length = FitCellPixels(table, cell.GetData(), kCellSize * 3, L'.', c.threshold,
                                            true, text);
        EXPECT_EQ(CodePoints(wxString(text, length)), CodePoints(c.text)) << c.threshold;
    }
}

// ---- Against the literal reading ------------------------------------------------------

const int kThresholds[] = {-1, 0, 8, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 40};
// The same four fill characters used in the fill-only test are drawn from at random below.
const wchar_t kFills[] = {L'.', L'\u00A0', L'-', L','};

// A dark pixel has no channel at 255; a light one has one, two or all three at 255 and
// anything in the others.
void PaintPixel(unsigned char* rgb, bool dark, std::mt19937& rng)
{
    // A dark pixel has every channel in 0..254, and a quarter of its channels are exactly 254, so
    // dark pixels lying next to the 255 boundary are well covered.
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<int> below(0, 254);
    if (dark) {
        for (int c = 0; c < 3; ++c) {
            rgb[c] = static_cast<unsigned char>(rng() % 4 == 0 ? 254 : below(rng));
        }
        return;
    }
    // The value 1..7 is a non-zero bit mask: bit c puts channel c at 255. For example, 5 sets red
    // and blue to 255 and gives green any value, so every light pixel has at least one channel at
    // 255.
    const int whiteChannels = std::uniform_int_distribution<int>(1, 7)(rng);
    for (int c = 0; c < 3; ++c) {
        rgb[c] = (whiteChannels >> c) & 1 ? 255 : static_cast<unsigned char>(any(rng));
    }
}

wxImage RandomCell(std::mt19937& rng, double density, int width = kCellSize, int height = kCellSize)
{
    // The pixels are painted directly into the packed RGB buffer, three bytes per pixel in row
    // order, and each one is dark with probability `density`.
    wxImage image(width, height, false);
    std::bernoulli_distribution dark(density);
    unsigned char* data = image.GetData();
    for (int i = 0; i < width * height; ++i) {
        PaintPixel(data + 3 * i, dark(rng), rng);
    }
    return image;
}

// A light cell in which exactly `hits` of the tested positions of entry `entry` are dark,
// plus some dark noise where that entry does not look.
wxImage CellAroundFootprint(std::mt19937& rng, int entry, int hits, double noise)
{
    std::vector<std::pair<int, int>> tested;
    std::vector<bool> inFootprint(kCellSize * kCellSize, false);
    ReadFootprint(GlyphFootprint(entry), [&](double column, double row) {
        // Only positions strictly inside the cell are kept, matching the rule that column 0 and
        // row 0 are never tested. The fractional coordinates are truncated to whole pixels.
        if (column > 0 && row > 0 && column < kCellSize && row < kCellSize) {
            tested.emplace_back(static_cast<int>(column), static_cast<int>(row));
            inFootprint[static_cast<int>(row) * kCellSize + static_cast<int>(column)] = true;
        }
    });
    // Shuffling changes which of the tested positions the first `hits` darken from one cell to the
    // next.
    std::shuffle(tested.begin(), tested.end(), rng);
    wxImage image(kCellSize, kCellSize, false);
    std::bernoulli_distribution dark(noise);
    unsigned char* data = image.GetData();
    for (int i = 0; i < kCellSize * kCellSize; ++i) {
        // Noise never falls on a position the entry tests, so the entry's hits come only from the
        // loop below.
        PaintPixel(data + 3 * i, !inFootprint[i] && dark(rng), rng);
    }
    // The count is capped at the number of tested positions, and a negative count, as with
    // threshold -1 and delta -1, darkens none of them.
    for (int i = 0; i < hits && i < static_cast<int>(tested.size()); ++i) {
        PaintPixel(data + 3 * (tested[i].second * kCellSize + tested[i].first), true, rng);
    }
    return image;
}

TEST_F(CellFitting, MatchesTheLiteralReadingOnRandomCells)
{
    // A fixed seed makes any failing cell reproducible from its trace.
    std::mt19937 rng(20240611);
    for (double density : {0.0, 0.02, 0.1, 0.3, 0.5, 0.7, 0.85, 0.95, 0.99, 1.0}) {
        for (int n = 0; n < 40; ++n) {
            const wxImage cell = RandomCell(rng, density);
            const int threshold = kThresholds[rng() % std::size(kThresholds)];
            SCOPED_TRACE("density " + std::to_string(density) + ", cell " + std::to_string(n));
            // About one cell in five is fitted with cancel set, which exercises the single-pass
            // path.
            ExpectSameAsLiteral(cell, kFills[rng() % 4], threshold, rng() % 5 == 0);
            // Stopping at the first failure keeps the output to a single mismatch.
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(CellFitting, MatchesTheLiteralReadingWhenHitsAreNearTheThreshold)
{
    std::mt19937 rng(77);
    for (int entry = 0; entry < kFootprintCount; ++entry) {
        for (int threshold : kThresholds) {
            for (int delta = -1; delta <= 2; ++delta) {
                const double noise = (rng() % 3) * 0.1;
                // Deltas -1 to 2 put the hit count one below the threshold, equal to it, and one
                // or two above, covering both sides of the strict comparison.
                const wxImage cell = CellAroundFootprint(rng, entry, threshold + delta, noise);
                SCOPED_TRACE("entry " + std::to_string(entry + 1) + ", hits "
                             + std::to_string(threshold + delta));
                ExpectSameAsLiteral(cell, L'.', threshold, false);
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

TEST_F(CellFitting, MatchesTheLiteralReadingAtEveryThresholdOnMixedCells)
{
    std::mt19937 rng(5);
    for (int n = 0; n < 30; ++n) {
        // Two footprints laid over each other on a sparse background.
        wxImage cell = CellAroundFootprint(rng, static_cast<int>(rng() % kFootprintCount),
                                           static_cast<int>(rng() % 40), 0.05);
        const wxImage other = CellAroundFootprint(rng, static_cast<int>(rng() % kFootprintCount),
                                                  static_cast<int>(rng() % 40), 0.0);
        for (int y = 0; y < kCellSize; ++y) {
            for (int x = 0; x < kCellSize; ++x) {
                // A pixel of the second cell that has no channel at 255 is dark, and it is copied
                // into the first cell as black, which overlays both footprints.
                if (other.GetRed(x, y) != 255 && other.GetGreen(x, y) != 255
                    && other.GetBlue(x, y) != 255) {
                    SetDark(cell, x, y);
                }
            }
        }
        // Every threshold from -1 to 40 is checked on the same combined cell.
        for (int threshold = -1; threshold <= 40; ++threshold) {
            SCOPED_TRACE("cell " + std::to_string(n));
            ExpectSameAsLiteral(cell, L'.', threshold, false);
        }
        if (HasFailure()) {
            return;
        }
    }
}

TEST_F(CellFitting, MatchesTheLiteralReadingOnImagesOfOtherSizes)
{
    std::mt19937 rng(11);
    // These sizes lie on both sides of the cell size. The kernel comparison in ExpectSameAsLiteral
    // only runs for the exact size, so here the fast fit is compared with the literal reading
    // alone.
    const std::pair<int, int> sizes[] = {{1, 1},   {2, 2},   {9, 14},  {14, 9},  {18, 18},
                                         {19, 19}, {19, 18}, {18, 19}, {20, 19}, {19, 20},
                                         {21, 21}, {40, 40}, {25, 60}, {60, 25}};
    for (int threshold : {-1, 0, 20}) {
        // An empty image is also checked with and without cancel. Since it is not cell-sized, only
        // the fast fit is compared with the literal reading.
        ExpectSameAsLiteral(wxImage(), L'-', threshold, false);
        ExpectSameAsLiteral(wxImage(), L'-', threshold, true);
    }
    for (const auto& [width, height] : sizes) {
        for (double density : {0.5, 0.9, 1.0}) {
            const wxImage cell = RandomCell(rng, density, width, height);
            for (int threshold : {-1, 0, 3, 8, 12, 20, 25, 30}) {
                SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
                ExpectSameAsLiteral(cell, L'-', threshold, false);
                ExpectSameAsLiteral(cell, L'-', threshold, true);
            }
        }
    }
}

TEST_F(CellFitting, PixelKernelReadsTheCellInsideALargerImage)
{
    std::mt19937 rng(3);
    const int width = 67;
    const int height = 45;
    for (int n = 0; n < 60; ++n) {
        const wxImage picture = RandomCell(rng, (n % 10) / 9.0, width, height);
        // Include the right and bottom edges, so a read past the cell would leave the buffer.
        const int left = n % 3 == 0 ? width - kCellSize : static_cast<int>(rng() % (width - kCellSize + 1));
        const int top = n % 2 == 0 ? height - kCellSize : static_cast<int>(rng() % (height - kCellSize + 1));
        const wxImage cell = picture.GetSubImage(wxRect(left, top, kCellSize, kCellSize));
        const int threshold = kThresholds[rng() % std::size(kThresholds)];
        // Every fourth cell skips the second pass, and cancel is set to match so that the literal
        // reading does the same.
        const bool secondPass = n % 4 != 0;

        UseSettings(L',', threshold, !secondPass, 0);
        const wxString literal = LiteralFitCell(cell);

        // A copy of exactly the picture's bytes, so that the sanitizers see any overrun.
        const size_t stride = static_cast<size_t>(width) * 3;
        // The vector holds exactly width * height * 3 bytes, so a read past the picture's last row
        // goes beyond its allocation.
        std::vector<unsigned char> bytes(picture.GetData(), picture.GetData() + stride * height);
        // The kernel starts at the cell's top-left byte, top rows of `stride` bytes plus three
        // bytes per column, and steps between rows by the whole picture's stride.
        EXPECT_EQ(CodePoints(FitWithKernels(bytes.data() + top * stride + left * 3, stride, L',',
                                            threshold, secondPass)),
                  CodePoints(literal))
            << "cell at " << left << ", " << top << ", threshold " << threshold;
    }
}

} // namespace
