// Working image preparation, the cell grid and the quick cell test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <wx/image.h>

#include "engine/image_preparation.h"
#include "engine/literal_cell.h"

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// An opaque image whose pixels differ from each other and are never white, so a pixel
// found at the wrong place or wrongly whitened shows up.
wxImage MakePatternImage(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 2), static_cast<unsigned char>(y * 5),
                         static_cast<unsigned char>((x + y) % 200));
    return image;
}

wxImage MakeUniformImage(int width, int height, Rgb colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.r, colour.g, colour.b);
    return image;
}

Rgb PixelAt(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// Width of a cell, where the empty cell (not IsOk) has none.
int CellWidth(const wxImage& cell)
{
    return cell.IsOk() ? cell.GetWidth() : 0;
}

int CellHeight(const wxImage& cell)
{
    return cell.IsOk() ? cell.GetHeight() : 0;
}

std::vector<unsigned char> RgbBytes(const wxImage& image)
{
    const unsigned char* data = image.GetData();
    return std::vector<unsigned char>(data, data + 3 * image.GetWidth() * image.GetHeight());
}

} // namespace

// ---------------------------------------------------------------------------------------
// Cell steps

TEST(ImagePreparationCellSteps, TableOfStepsForEverySliderBand)
{
    struct Band {
        int low, high;   // slider values of the band
        int horizontal;  // step from the width slider
        int vertical;    // step from the height slider
    };
    const Band bands[] = {
        {171, 180, 6, 20}, {161, 170, 7, 23},  {151, 160, 8, 27},  {141, 150, 9, 30},
        {131, 140, 10, 34}, {121, 130, 11, 37}, {111, 120, 12, 41}, {101, 110, 13, 44},
        {91, 100, 14, 48},  {90, 90, 15, 51},
    };
    for (const Band& band : bands) {
        for (int value : {band.low, (band.low + band.high) / 2, band.high}) {
            SCOPED_TRACE(value);
            // Each slider acts on its own step only.
            const CellSteps fromWidth = ComputeCellSteps(value, 180);
            EXPECT_EQ(fromWidth.horizontal, band.horizontal);
            EXPECT_EQ(fromWidth.vertical, 20);
            const CellSteps fromHeight = ComputeCellSteps(180, value);
            EXPECT_EQ(fromHeight.horizontal, 6);
            EXPECT_EQ(fromHeight.vertical, band.vertical);
        }
    }
}

TEST(ImagePreparationCellSteps, BandEdges)
{
    // 171 is still the finest band and 170 the next; the vertical step drops the half
    // of k * 3.5 for odd k.
    EXPECT_EQ(ComputeCellSteps(171, 171).horizontal, 6);
    EXPECT_EQ(ComputeCellSteps(171, 171).vertical, 20);
    EXPECT_EQ(ComputeCellSteps(170, 170).horizontal, 7);
    EXPECT_EQ(ComputeCellSteps(170, 170).vertical, 23);
    EXPECT_EQ(ComputeCellSteps(91, 91).horizontal, 14);
    EXPECT_EQ(ComputeCellSteps(91, 91).vertical, 48);
    EXPECT_EQ(ComputeCellSteps(90, 90).horizontal, 15);
    EXPECT_EQ(ComputeCellSteps(90, 90).vertical, 51);
}

// ---------------------------------------------------------------------------------------
// Cell grid and cell cut

TEST(ImagePreparationCellGrid, HundredByFortyImageAtFinestGrid)
{
    const wxImage working = MakePatternImage(100, 40);
    const CellSteps steps = ComputeCellSteps(180, 180);

    std::vector<int> rowOrigins;
    for (int y = 0; y < working.GetHeight(); y += steps.vertical) {
        rowOrigins.push_back(y);
        std::vector<int> cellOrigins;
        for (int x = 0; x < working.GetWidth(); x += steps.horizontal) {
            cellOrigins.push_back(x);
            SCOPED_TRACE(testing::Message() << "cell at " << x << "," << y);
            const wxImage cell = CutCell(working, x, y);
            const bool pastEdge = x == 84 || x == 90 || x == 96;
            if (pastEdge) {
                EXPECT_FALSE(cell.IsOk());
                EXPECT_EQ(CellWidth(cell), 0);
                EXPECT_EQ(CellHeight(cell), 0);
                EXPECT_EQ(ClassifyCell(cell), kCellMixed);
            } else {
                ASSERT_EQ(CellWidth(cell), 20);
                ASSERT_EQ(CellHeight(cell), 20);
                // The cell is the picture's square at (x, y).
                for (int cy : {0, 7, 19})
                    for (int cx : {0, 11, 19}) {
                        const Rgb expected = PixelAt(working, x + cx, y + cy);
                        const Rgb actual = PixelAt(cell, cx, cy);
                        EXPECT_EQ(actual.r, expected.r);
                        EXPECT_EQ(actual.g, expected.g);
                        EXPECT_EQ(actual.b, expected.b);
                    }
            }
        }
        EXPECT_EQ(cellOrigins.size(), 17u);
        EXPECT_EQ(cellOrigins.front(), 0);
        EXPECT_EQ(cellOrigins.back(), 96);
    }
    EXPECT_EQ(rowOrigins, (std::vector<int>{0, 20}));
}

TEST(ImagePreparationCellGrid, CellsReachingPastAnEdgeAreEmpty)
{
    const wxImage working = MakePatternImage(100, 40);
    struct Case {
        int x, y;
        bool full;
    };
    const Case cases[] = {
        {80, 20, true},  // touches the right and bottom edges
        {81, 0, false},  // one column past the right edge
        {0, 21, false},  // one row past the bottom edge
        {99, 39, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const wxImage cell = CutCell(working, c.x, c.y);
        EXPECT_EQ(cell.IsOk(), c.full);
        EXPECT_EQ(CellWidth(cell), c.full ? 20 : 0);
    }
    // A picture smaller than a cell gives only empty cells.
    EXPECT_FALSE(CutCell(MakePatternImage(19, 40), 0, 0).IsOk());
    EXPECT_FALSE(CutCell(MakePatternImage(40, 19), 0, 0).IsOk());
}

// ---------------------------------------------------------------------------------------
// White border

TEST(ImagePreparationBorder, GeometryAndAlpha)
{
    wxImage source = MakePatternImage(100, 40);
    source.InitAlpha();
    unsigned char* alpha = source.GetAlpha();
    for (int i = 0; i < 100 * 40; ++i)
        alpha[i] = static_cast<unsigned char>(i % 256);

    const wxImage bordered = PrepareWorkingImage(source, true, false);
    ASSERT_EQ(bordered.GetWidth(), 120);
    ASSERT_EQ(bordered.GetHeight(), 50);
    ASSERT_TRUE(bordered.HasAlpha());

    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool inPicture = x >= 10 && x < 110 && y < 40;
            if (inPicture) {
                const Rgb expected = PixelAt(source, x - 10, y);
                const Rgb actual = PixelAt(bordered, x, y);
                ASSERT_TRUE(actual.r == expected.r && actual.g == expected.g && actual.b == expected.b)
                    << "picture pixel moved at " << x << "," << y;
                ASSERT_EQ(bordered.GetAlpha(x, y), source.GetAlpha(x - 10, y)) << x << "," << y;
            } else {
                ASSERT_TRUE(IsWhite(bordered, x, y)) << "border not white at " << x << "," << y;
                ASSERT_EQ(bordered.GetAlpha(x, y), 255) << "border not opaque at " << x << "," << y;
            }
        }
    }
    // The source keeps its size.
    EXPECT_EQ(source.GetWidth(), 100);
}

TEST(ImagePreparationBorder, OpaquePictureGetsNoAlphaChannel)
{
    const wxImage bordered = PrepareWorkingImage(MakePatternImage(30, 25), true, false);
    ASSERT_EQ(bordered.GetWidth(), 50);
    ASSERT_EQ(bordered.GetHeight(), 35);
    EXPECT_FALSE(bordered.HasAlpha());
    EXPECT_EQ(bordered.GetRed(10, 0), 0);  // picture pixel (0, 0)
    EXPECT_TRUE(IsWhite(bordered, 9, 0));
    EXPECT_TRUE(IsWhite(bordered, 40, 0));
    EXPECT_TRUE(IsWhite(bordered, 10, 25));
}

// ---------------------------------------------------------------------------------------
// Transparency

TEST(ImagePreparationTransparency, PartlyTransparentPixelsBecomeOpaqueWhite)
{
    wxImage source = MakePatternImage(60, 40);
    source.InitAlpha();
    struct Hole {
        int x, y;
        unsigned char alpha;
    };
    const Hole holes[] = {{0, 0, 0}, {59, 39, 0}, {20, 10, 128}, {21, 10, 254}, {30, 30, 1}};
    for (const Hole& h : holes)
        source.SetAlpha(h.x, h.y, h.alpha);

    wxImage working = PrepareWorkingImage(source, false, false);
    FlattenTransparency(working);

    ASSERT_EQ(working.GetWidth(), 60);
    ASSERT_TRUE(working.HasAlpha());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            bool hole = false;
            for (const Hole& h : holes)
                hole = hole || (h.x == x && h.y == y);
            ASSERT_EQ(working.GetAlpha(x, y), 255) << x << "," << y;
            const Rgb expected = hole ? Rgb{255, 255, 255} : PixelAt(source, x, y);
            const Rgb actual = PixelAt(working, x, y);
            ASSERT_TRUE(actual.r == expected.r && actual.g == expected.g && actual.b == expected.b)
                << "wrong colour at " << x << "," << y;
        }
    }
}

// A logo of one ink on a transparent ground: its transparent pixels take the ground chosen,
// Auto's by the ink (dark ink: white; light ink: black); opaque pixels keep their colour.
TEST(ImagePreparationTransparency, GroundTakesTheTransparentParts)
{
    const auto logo = [](Rgb ink) {
        wxImage image = MakeUniformImage(6, 4, ink);
        image.InitAlpha();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                image.SetAlpha(x, y, x < 2 ? 255 : (x == 2 ? 128 : 0));
        return image;
    };
    const struct {
        const char* name;
        Rgb ink;
        TransparentGround ground;
        unsigned char level;
    } cases[] = {
        {"dark ink, white", {20, 20, 20}, TransparentGround::White, 255},
        {"dark ink, black", {20, 20, 20}, TransparentGround::Black, 0},
        {"dark ink, auto", {20, 20, 20}, TransparentGround::Auto, 255},
        {"light ink, white", {240, 250, 245}, TransparentGround::White, 255},
        {"light ink, auto", {240, 250, 245}, TransparentGround::Auto, 0},
        {"mid red ink, auto", {200, 0, 0}, TransparentGround::Auto, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage image = logo(c.ink);
        FlattenTransparency(image, c.ground);
        for (int x = 0; x < 6; ++x) {
            const Rgb expected = x < 2 ? c.ink : Rgb{c.level, c.level, c.level};
            const Rgb actual = PixelAt(image, x, 1);
            EXPECT_TRUE(actual.r == expected.r && actual.g == expected.g && actual.b == expected.b) << "x " << x;
            EXPECT_EQ(image.GetAlpha(x, 1), 255);
        }
    }
    // Nothing transparent: white, and the pixels untouched.
    EXPECT_EQ(GroundFor(MakeUniformImage(4, 4, {250, 250, 250})), TransparentGround::White);
}

TEST(ImagePreparationTransparency, BlurSpreadsTransparencyFivePixelsEachWay)
{
    // Black, opaque, with one transparent pixel and one barely transparent pixel far
    // enough apart that their squares do not meet.
    wxImage source = MakeUniformImage(60, 40, {0, 0, 0});
    source.InitAlpha();
    source.SetAlpha(15, 15, 0);
    source.SetAlpha(44, 25, 254);

    wxImage working = PrepareWorkingImage(source, false, true);
    FlattenTransparency(working);

    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool nearFirst = std::abs(x - 15) <= 5 && std::abs(y - 15) <= 5;
            const bool nearSecond = std::abs(x - 44) <= 5 && std::abs(y - 25) <= 5;
            ASSERT_EQ(IsWhite(working, x, y), nearFirst || nearSecond) << x << "," << y;
            ASSERT_EQ(working.GetAlpha(x, y), 255) << x << "," << y;
        }
    }
}

TEST(ImagePreparationTransparency, BorderAndBlurTogether)
{
    // The border is opaque, so after the blur only the neighbourhood of the picture's
    // transparent pixel turns white besides the border itself; the blur takes the
    // picture's dark colour into the inner border columns, which stay opaque.
    wxImage source = MakeUniformImage(40, 30, {0, 0, 0});
    source.InitAlpha();
    source.SetAlpha(20, 10, 0);

    wxImage working = PrepareWorkingImage(source, true, true);
    FlattenTransparency(working);
    ASSERT_EQ(working.GetWidth(), 60);
    ASSERT_EQ(working.GetHeight(), 40);
    EXPECT_TRUE(IsWhite(working, 30, 10));   // the hole, moved by the border
    EXPECT_TRUE(IsWhite(working, 35, 15));   // 5 each way from it
    EXPECT_FALSE(IsWhite(working, 36, 10));  // 6 to the right
    EXPECT_FALSE(IsWhite(working, 10, 5));   // picture edge, darkened only
    EXPECT_LT(working.GetRed(9, 5), 255);    // blurred border column next to the picture
    EXPECT_TRUE(IsWhite(working, 0, 5));     // outermost border column
}

TEST(ImagePreparationTransparency, OpaqueImagesAreNotTouched)
{
    // No alpha channel: even white and near-white pixels keep their bytes.
    wxImage noAlpha = MakePatternImage(30, 20);
    noAlpha.SetRGB(3, 3, 255, 255, 255);
    noAlpha.SetRGB(4, 3, 255, 0, 0);
    const std::vector<unsigned char> before = RgbBytes(noAlpha);
    FlattenTransparency(noAlpha);
    EXPECT_FALSE(noAlpha.HasAlpha());
    EXPECT_EQ(RgbBytes(noAlpha), before);

    // An alpha channel that is opaque everywhere changes nothing either.
    wxImage opaqueAlpha = noAlpha.Copy();
    opaqueAlpha.InitAlpha();
    FlattenTransparency(opaqueAlpha);
    EXPECT_EQ(RgbBytes(opaqueAlpha), before);
    EXPECT_EQ(opaqueAlpha.GetAlpha(3, 3), 255);
}

TEST(ImagePreparationTransparency, ImagesSharingThePixelsKeepThem)
{
    // wxImage copies share their pixels until written through a setter; flattening the
    // working image must not reach back into the picture it was made from.
    wxImage source = MakeUniformImage(10, 10, {0, 0, 0});
    source.InitAlpha();
    source.SetAlpha(2, 2, 0);
    source.SetAlpha(7, 7, 100);

    wxImage working = PrepareWorkingImage(source, false, false);
    FlattenTransparency(working);
    EXPECT_TRUE(IsWhite(working, 2, 2));
    EXPECT_TRUE(IsWhite(working, 7, 7));

    EXPECT_EQ(source.GetRed(2, 2), 0);
    EXPECT_EQ(source.GetAlpha(2, 2), 0);
    EXPECT_EQ(source.GetRed(7, 7), 0);
    EXPECT_EQ(source.GetAlpha(7, 7), 100);
}

// ---------------------------------------------------------------------------------------
// Quick cell test

namespace {

// A cell of the given size whose pixel number i (in row-by-row order) is dark when
// dark(i) holds. Dark pixels get red 0 and white ones red 255; green and blue are set
// against the grain so that only red decides.
wxImage MakeCell(int width, int height, const std::function<bool(int)>& dark)
{
    wxImage cell(width, height);
    for (int i = 0; i < width * height; ++i) {
        if (dark(i))
            cell.SetRGB(i % width, i / width, 0, 255, 255);
        else
            cell.SetRGB(i % width, i / width, 255, 0, 0);
    }
    return cell;
}

} // namespace

TEST(ImagePreparationClassifyCell, ScanOrderCases)
{
    struct Case {
        const char* name;
        int width, height;
        std::function<bool(int)> dark;
        int expected;
    };
    const Case cases[] = {
        {"all white", 20, 20, [](int) { return false; }, kCellBlank},
        {"all dark", 20, 20, [](int) { return true; }, kCellSolid},
        {"first row alternating, rest dark", 20, 20, [](int i) { return i >= 20 || i % 2 == 0; }, kCellMixed},
        {"first 351 dark then 49 white", 20, 20, [](int i) { return i < 351; }, kCellSolid},
        {"first 350 dark then 50 white", 20, 20, [](int i) { return i < 350; }, kCellMixed},
        {"first 351 white then 49 dark", 20, 20, [](int i) { return i >= 351; }, kCellBlank},
        {"first 350 white then 50 dark", 20, 20, [](int i) { return i >= 350; }, kCellMixed},
        {"5 white first, rest dark", 20, 20, [](int i) { return i >= 5; }, kCellSolid},
        {"6 white first, rest dark", 20, 20, [](int i) { return i >= 6; }, kCellMixed},
        {"5 dark scattered, rest white", 20, 20, [](int i) { return i % 80 == 7; }, kCellBlank},
        {"6 dark at the end, rest white", 20, 20, [](int i) { return i >= 394; }, kCellBlank},
        // Left columns dark: row by row the whites come early, column by column they
        // would come after 351 dark pixels.
        {"left 18 columns dark", 20, 20, [](int i) { return i % 20 < 18; }, kCellMixed},
        // The limit follows the cell's area: 10 x 10 gives 50.
        {"10x10, first 51 dark", 10, 10, [](int i) { return i < 51; }, kCellSolid},
        {"10x10, first 50 dark", 10, 10, [](int i) { return i < 50; }, kCellMixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage cell = MakeCell(c.width, c.height, c.dark);
        EXPECT_EQ(ClassifyCell(cell), c.expected);
        EXPECT_EQ(ClassifyCellPixels(cell.GetData(), 3 * static_cast<size_t>(c.width), c.width, c.height),
                  c.expected);
    }
}

TEST(ImagePreparationClassifyCell, OnlyRedDecides)
{
    EXPECT_EQ(ClassifyCell(MakeUniformImage(20, 20, {255, 0, 0})), kCellBlank);
    EXPECT_EQ(ClassifyCell(MakeUniformImage(20, 20, {254, 255, 255})), kCellSolid);
}

TEST(ImagePreparationClassifyCell, EmptyCellIsMixed)
{
    EXPECT_EQ(ClassifyCell(wxImage()), kCellMixed);
    EXPECT_EQ(ClassifyCellPixels(nullptr, 0, 0, 0), kCellMixed);
}

TEST(ImagePreparationClassifyCell, InPlaceTestAgreesWithCutCells)
{
    // Blocks of 32 x 32 pixels, each nearly white, nearly dark or half and half, with its
    // own share of white pixels, so that cells cut anywhere come out blank, solid and
    // mixed, many of them close to the limits where the scan order decides.
    std::mt19937 random(20240611);
    const int width = 203, height = 157, block = 32;
    const double shares[] = {1.0, 0.995, 0.99, 0.985, 0.97, 0.0, 0.005, 0.01, 0.015, 0.03, 0.5};
    std::uniform_int_distribution<int> pickShare(0, 10);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> darkRed(0, 254);

    const int blocksPerRow = (width + block - 1) / block;
    std::vector<double> blockShare(static_cast<size_t>(blocksPerRow * ((height + block - 1) / block)));
    for (double& share : blockShare)
        share = shares[pickShare(random)];

    wxImage working(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double share = blockShare[static_cast<size_t>((y / block) * blocksPerRow + x / block)];
            const bool white = unit(random) < share;
            working.SetRGB(x, y, static_cast<unsigned char>(white ? 255 : darkRed(random)),
                           static_cast<unsigned char>(byte(random)), static_cast<unsigned char>(byte(random)));
        }
    }

    std::uniform_int_distribution<int> pickX(0, width - 20);
    std::uniform_int_distribution<int> pickY(0, height - 20);
    int seen[3] = {0, 0, 0};
    const size_t stride = 3 * static_cast<size_t>(width);
    for (int n = 0; n < 20000; ++n) {
        const int x = pickX(random);
        const int y = pickY(random);
        const int expected = ClassifyCell(CutCell(working, x, y));
        ASSERT_EQ(ClassifyCellPixels(working.GetData() + y * stride + 3 * x, stride, 20, 20), expected)
            << x << "," << y;
        ++seen[expected];
    }
    // The comparison covers every kind.
    EXPECT_GT(seen[kCellMixed], 400);
    EXPECT_GT(seen[kCellBlank], 400);
    EXPECT_GT(seen[kCellSolid], 400);
}
