// Photo and Black and white: what they make of pictures whose greys are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/footprint_table.h"
#include "engine/image_preparation.h"
#include "engine/reading_preview.h"

namespace {

wxImage Flat(int width, int height, unsigned char grey)
{
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), grey, grey, grey);
    return image;
}

// Every conversion here runs through ConvertPicture with a silent RunObserver, so no progress is
// reported during a test.
ConversionResult Convert(const wxImage& picture, const RunSettings& settings)
{
    RunObserver quiet;
    return ConvertPicture(picture, settings, 1, quiet);
}

// With the border off, MeanPaintedDarkness can place cell c of line r at picture pixel (c ×
// horizontal step, r × vertical step).
RunSettings PhotoSettings()
{
    RunSettings s;
    s.reading = PictureReading::Photo;
    s.border = false;
    s.blockMode = true; // every cell stays, trailing ones included
    return s;
}

// The cells of each line: the text of a cell is its base character and its marks.
std::vector<std::vector<std::wstring>> Cells(const wxString& text)
{
    // Starts with one empty line; each "<br/>" opens the next line, a character outside the
    // combining marks U+0300..U+036F opens a new cell, and a combining mark joins the last cell.
    std::vector<std::vector<std::wstring>> lines(1);
    const std::wstring all = text.ToStdWstring();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all.compare(i, 5, L"<br/>") == 0) {
            lines.emplace_back();
            // Adding 4 here plus the loop's own step skips all five characters of "<br/>".
            i += 4;
        } else if (all[i] < 0x300 || all[i] > 0x36F) {
            lines.back().emplace_back(1, all[i]);
        } else {
            lines.back().back() += all[i];
        }
    }
    lines.pop_back(); // after the last line break
    return lines;
}

// Each cell holds one base, so its size minus one is its mark count. For example, cells "a" and
// "a" with two marks give (0 + 2) / 2 = 1. Text with no cells gives 0.
double MeanMarksPerCell(const wxString& text)
{
    double marks = 0;
    double cells = 0;
    for (const auto& line : Cells(text)) {
        for (const std::wstring& cell : line) {
            marks += static_cast<double>(cell.size() - 1);
            cells += 1;
        }
    }
    return cells > 0 ? marks / cells : 0;
}

// The darkness the chosen glyphs paint, added up over the picture as the glyphs lie on it
// (a pixel of a mark adds 1 - grey / 255 beyond the dot's own ink there; the full stop
// paints its dot), at most 1 a pixel; then averaged over the rows the glyphs of a row of
// cells reach (-1 to 17 below its top), away from the picture's left and right edges.
double MeanPaintedDarkness(const wxString& text, int width, int height, const CellSteps& steps)
{
    // Ink per pixel of footprint 12, keyed by column and row. The full stop paints it, and each
    // mark's ink at the same pixel is reduced by it.
    std::map<std::pair<int, int>, double> dot;
    for (const FootprintPixel& p : ReadFootprintPixels(GlyphFootprint(12)))
        dot[{p.column, p.row}] = 1.0 - p.grey / 255.0;
    std::map<wchar_t, std::vector<FootprintPixel>> marks;
    for (int m = 0; m < kFootprintCount; ++m)
        marks[GlyphFootprintMark(m)] = ReadFootprintPixels(GlyphFootprint(m));

    // One extra row, because at() shifts every row down by one so that y = -1 still has a slot.
    std::vector<double> painted(static_cast<size_t>(width) * (height + 1), 0.0);
    std::vector<char> reachable(painted.size(), 0);
    const auto at = [&](int x, int y) { return static_cast<size_t>(y + 1) * width + static_cast<size_t>(x); };
    const auto lines = Cells(text);
    for (size_t r = 0; r < lines.size(); ++r) {
        for (size_t c = 0; c < lines[r].size(); ++c) {
            const int x = static_cast<int>(c) * steps.horizontal;
            const int y = static_cast<int>(r) * steps.vertical;
            // A cell whose 20 by 20 area would pass the right or bottom edge of the picture is
            // left out and paints nothing.
            if (x + 20 > width || y + 20 > height)
                continue;
            // Marked once per row of cells, on its first cell. Rows are clamped at 0 for the top
            // row, and 20 columns are dropped at each side.
            if (c == 0) {
                for (int row = std::max(y - 1, 0); row <= y + 17; ++row)
                    for (int column = 20; column < width - 20; ++column)
                        reachable[at(column, row)] = 1;
            }
            const std::wstring& cell = lines[r][c];
            // Only a full stop base paints the dot; any other base adds no ink.
            if (cell[0] == L'.') {
                for (const auto& [position, ink] : dot)
                    painted[at(x + position.first, y + position.second)] += ink;
            }
            for (size_t i = 1; i < cell.size(); ++i) {
                for (const FootprintPixel& p : marks[cell[i]]) {
                    const auto d = dot.find({p.column, p.row});
                    // A mark counts only where it is darker than the dot under it. For example, a
                    // mark pixel of grey 0 (ink 1) over dot ink 0.6 adds 0.4, and one lighter than
                    // the dot adds 0 after the clamp below.
                    const double ink = 1.0 - p.grey / 255.0 - (d == dot.end() ? 0.0 : d->second);
                    painted[at(x + p.column, y + p.row)] += std::max(0.0, ink);
                }
            }
        }
    }
    double sum = 0;
    double count = 0;
    for (size_t i = 0; i < painted.size(); ++i) {
        if (reachable[i]) {
            // Clamped so that overlapping marks count a pixel as at most fully black.
            sum += std::min(1.0, painted[i]);
            count += 1;
        }
    }
    return count > 0 ? sum / count : 0;
}

TEST(Photo, FlatGreysArePaintedNearTheirDarkness)
{
    const int width = 240;
    const int height = 100;
    RunSettings settings = PhotoSettings();
    settings.detail = kDetailRange.maximum; // every mark that helps
    const CellSteps steps = ComputeCellSteps(settings.gridWidth, settings.gridHeight);
    // Starts below zero so that white's 0 marks pass the first check.
    double lastMarks = -1;
    for (const int grey : {255, 200, 150, 100, 50, 0}) {
        SCOPED_TRACE(testing::Message() << "grey " << grey);
        const ConversionResult result = Convert(Flat(width, height, static_cast<unsigned char>(grey)), settings);
        const double marks = MeanMarksPerCell(result.text);
        if (grey == 255) {
            EXPECT_EQ(marks, 0.0) << "white is the base character alone";
        }
        EXPECT_GE(marks, lastMarks) << "a darker grey gets no fewer marks";
        lastMarks = marks;
        // Five of each mark cover a little under nine tenths of the rows they reach.
        const double target = std::min(std::pow(1.0 - grey / 255.0, 1.5), 0.85);
        EXPECT_NEAR(MeanPaintedDarkness(result.text, width, height, steps), target, 0.05);
    }
    EXPECT_GT(lastMarks, 10.0) << "black is covered with marks";
}

TEST(Photo, LessDetailWritesFewerMarks)
{
    const wxImage picture = Flat(240, 100, 90);
    // Starts huge so that the first detail always passes.
    double lastMarks = 1e9;
    for (const int detail : {100, 67, 30, 0}) {
        RunSettings settings = PhotoSettings();
        settings.detail = detail;
        const double marks = MeanMarksPerCell(Convert(picture, settings).text);
        EXPECT_LE(marks, lastMarks) << "detail " << detail;
        lastMarks = marks;
    }
    // So the default detail of PhotoSettings writes more marks than detail 0.
    EXPECT_LT(lastMarks, MeanMarksPerCell(Convert(picture, PhotoSettings()).text));
}

// The Stream-Safe Text Format's limit: no base carries more than 30 marks, even where a black
// picture at the most detail asks for every mark that helps.
TEST(Photo, NoBaseCarriesMoreThanThirtyMarks)
{
    RunSettings settings = PhotoSettings();
    settings.detail = kDetailRange.maximum;
    size_t most = 0;
    for (const auto& line : Cells(Convert(Flat(200, 80, 0), settings).text))
        for (const std::wstring& cell : line)
            most = std::max(most, cell.size() - 1);
    // Equal, not just at most, so black at the most detail does reach the cap.
    EXPECT_EQ(most, 30u);
}

TEST(Photo, InvertPaintsTheLightParts)
{
    RunSettings settings = PhotoSettings();
    settings.invert = true;
    // Inverted, black asks for no marks and white for many.
    EXPECT_EQ(MeanMarksPerCell(Convert(Flat(240, 100, 0), settings).text), 0.0);
    EXPECT_GT(MeanMarksPerCell(Convert(Flat(240, 100, 255), settings).text), 10.0);
}

// Vertical stripes of four greys, 60 pixels each.
wxImage Stripes(const unsigned char (&greys)[4])
{
    // Stripe i covers columns 60·i to 60·i + 59 over the full height.
    wxImage image(240, 80, false);
    for (int i = 0; i < 4; ++i)
        image.SetRGB(wxRect(i * 60, 0, 60, 80), greys[i], greys[i], greys[i]);
    return image;
}

// The picture as Black and white should see it: black below `limit` luminance.
wxImage Split(const wxImage& picture, double limit, bool invert)
{
    wxImage split = picture.Copy();
    unsigned char* p = split.GetData();
    for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i, p += 3) {
        // The weights are the Rec. 601 luma weights. Inverting swaps which side turns black: grey
        // 110 against limit 127.5 is black, and inverted it is white.
        const double luminance = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        const unsigned char v = ((luminance < limit) != invert) ? 0 : 255;
        p[0] = p[1] = p[2] = v;
    }
    return split;
}

TEST(BlackAndWhite, SplitsWhereTheThresholdSaysThenReadsAsDrawn)
{
    const unsigned char greys[4] = {40, 110, 150, 220};
    const wxImage picture = Stripes(greys);
    struct Case {
        int percent;
        double limit; // in luminance
    };
    // The limit is percent × 2.55. At 0 % nothing lies below 0, so everything is white. At 100 %
    // the limit is 255.01, so even white 255 lies below it and turns black.
    for (const Case c : {Case{50, 127.5}, Case{30, 76.5}, Case{90, 229.5}, Case{0, 0}, Case{100, 255.01}}) {
        for (const bool invert : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.percent << " % invert " << invert);
            RunSettings bw;
            bw.reading = PictureReading::BlackAndWhite;
            bw.threshold = c.percent;
            bw.invert = invert;
            const RunSettings asDrawn;
            EXPECT_EQ(Convert(picture, bw).text, Convert(Split(picture, c.limit, invert), asDrawn).text);
        }
    }
}

TEST(BlackAndWhite, AutomaticThresholdFallsBetweenTwoGreys)
{
    const unsigned char greys[4] = {60, 200, 60, 200};
    const wxImage picture = Stripes(greys);
    RunSettings bw;
    bw.reading = PictureReading::BlackAndWhite;
    const wxString automatic = Convert(picture, bw).text;
    // A split at 130 falls between 60 and 200, so the automatic threshold must part the two greys.
    // The all-black split at 255.01 must not match it.
    EXPECT_EQ(automatic, Convert(Split(picture, 130, false), RunSettings()).text);
    EXPECT_NE(automatic, Convert(Split(picture, 255.01, false), RunSettings()).text);
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    // Only the RGB bytes are compared, never alpha.
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

TEST(ReadingPreview, ShowsWhatEachReadingAimsAt)
{
    const unsigned char greys[4] = {40, 110, 150, 220};
    const wxImage picture = Stripes(greys);
    PictureSettings settings;
    EXPECT_TRUE(SamePixels(ReadingPreview(picture, settings), picture)) << "as drawn: the picture itself";

    settings.reading = PictureReading::BlackAndWhite;
    settings.threshold = 50;
    EXPECT_TRUE(SamePixels(ReadingPreview(picture, settings), Split(picture, 127.5, false)));
    settings.invert = true;
    EXPECT_TRUE(SamePixels(ReadingPreview(picture, settings), Split(picture, 127.5, true)));
    settings.invert = false;
    settings.threshold = kAutomaticThreshold;
    const unsigned char twoGreys[4] = {60, 200, 60, 200};
    EXPECT_TRUE(SamePixels(ReadingPreview(Stripes(twoGreys), settings), Split(Stripes(twoGreys), 130, false)));
    // 24 % is 61.2 in luminance: 60 turns black and 200 white, the same as the split at 130 above.
    EXPECT_EQ(AutomaticThresholdPercent(Stripes(twoGreys)), 24) << "the split just above the darker grey";

    settings.reading = PictureReading::Photo;
    const wxImage photo = ReadingPreview(picture, settings);
    for (int i = 0; i < 4; ++i) {
        // For example, grey 110 gives 255 × (1 - 0.569^1.5) ≈ 145.6.
        const double expected = 255.0 * (1.0 - std::pow(1.0 - greys[i] / 255.0, 1.5));
        // Sampled in the middle of each stripe, away from its edges.
        EXPECT_NEAR(photo.GetRed(i * 60 + 30, 40), expected, 1.5) << "grey " << int(greys[i]);
    }
    // A transparent picture is white paper, whatever the reading.
    wxImage transparent = Flat(30, 20, 0);
    transparent.InitAlpha();
    // Every alpha is zero while the reading is still Photo.
    std::fill(transparent.GetAlpha(), transparent.GetAlpha() + 30 * 20, 0);
    EXPECT_EQ(ReadingPreview(transparent, settings).GetRed(5, 5), 255);
    // The preview drops the alpha channel instead of keeping it.
    EXPECT_FALSE(ReadingPreview(transparent, settings).HasAlpha());
}

} // namespace
