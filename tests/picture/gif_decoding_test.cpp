// GIF decoding with giflib: on valid GIFs the pixels and the mask colour are those of the
// library's own GIF handler (the reference, run here on the same bytes), for GIFs written
// by ImageMagick and by giflib's encoder in every layout that matters to a decoder;
// cut-short and broken data load with a warning saying how much is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gif_lib.h>

#include <wx/image.h>
#include <wx/mstream.h>

#include "picture/picture_loading.h"
#include "loading_comparison.h"

namespace {

using Bytes = std::vector<unsigned char>;


Bytes Fixture(const std::string& name)
{
    const std::string file = __FILE__;
    std::ifstream in(file.substr(0, file.find_last_of('/')) + "/data/pictures/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Colour {
    unsigned char r, g, b;
};

struct FrameLayout {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<Colour> localTable; // none when empty
    int transparent = -1;
    bool control = false;           // a graphic control extension even without transparency
    // Index of pixel (x, y).
    int (*index)(int x, int y) = nullptr;
};

struct GifLayout {
    int screenWidth = 0, screenHeight = 0;
    std::vector<Colour> globalTable; // none when empty
    std::vector<FrameLayout> frames;
};

int WriteToString(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<Bytes*>(gif->UserData)->insert(static_cast<Bytes*>(gif->UserData)->end(), bytes, bytes + count);
    return count;
}

ColorMapObject* MakeTable(const std::vector<Colour>& colours)
{
    if (colours.empty())
        return nullptr;
    std::vector<GifColorType> entries;
    for (const Colour& c : colours)
        entries.push_back({c.r, c.g, c.b});
    return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

// Writes the GIF with giflib's encoder (the table sizes must be powers of two).
Bytes WriteGif(const GifLayout& layout)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToString, &error);
    EXPECT_NE(gif, nullptr);
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeTable(layout.globalTable);
    EXPECT_EQ(EGifPutScreenDesc(gif, layout.screenWidth, layout.screenHeight, 8, 0, global), GIF_OK);
    for (const FrameLayout& f : layout.frames) {
        if (f.transparent >= 0 || f.control) {
            GraphicsControlBlock block{DISPOSAL_UNSPECIFIED, false, 10, f.transparent};
            GifByteType extension[4];
            EGifGCBToExtension(&block, extension);
            EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), GIF_OK);
        }
        ColorMapObject* local = MakeTable(f.localTable);
        EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local), GIF_OK);
        GifFreeMapObject(local);
        std::vector<int> rows;
        if (f.interlaced) {
            for (int start : {0, 4, 2, 1})
                for (int y = start; y < f.height; y += start == 0 ? 8 : start * 2)
                    rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                rows.push_back(y);
        }
        std::vector<GifPixelType> line(static_cast<size_t>(f.width));
        for (int y : rows) {
            for (int x = 0; x < f.width; ++x)
                line[static_cast<size_t>(x)] = static_cast<GifPixelType>(f.index(x, y));
            EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(global);
    return out;
}

std::vector<Colour> Greys(int count)
{
    std::vector<Colour> colours;
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<unsigned char>(i * 255 / (count - 1));
        colours.push_back({v, static_cast<unsigned char>(255 - v), static_cast<unsigned char>(v / 2)});
    }
    return colours;
}

FrameLayout Frame(int width, int height, int (*index)(int, int))
{
    FrameLayout f;
    f.width = width;
    f.height = height;
    f.index = index;
    return f;
}

int Stripes(int x, int y) { return (x / 3 + y) % 4; }
int Checks(int x, int y) { return ((x / 2) ^ (y / 2)) & 1; }
// Pseudo-random indices: the LZW table fills and is cleared again and again.
int Noise(int x, int y)
{
    uint32_t v = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return static_cast<int>((v >> 15) & 0xFF);
}

struct ComparisonCase {
    const char* name;
    Bytes gif;
};

std::vector<ComparisonCase> ValidGifs()
{
    std::vector<ComparisonCase> cases;
    for (const char* name : {"black.gif", "black-interlaced.gif", "two-frames.gif", "transparent.gif",
                             "many-colours.gif", "many-colours-interlaced.gif", "offset-frame.gif"})
        cases.push_back({name, Fixture(name)});

    auto add = [&cases](const char* name, GifLayout layout) { cases.push_back({name, WriteGif(layout)}); };
    add("plain, global table", {40, 30, Greys(4), {Frame(40, 30, Stripes)}});
    {
        GifLayout layout{40, 30, Greys(4), {Frame(40, 30, Stripes)}};
        layout.frames[0].interlaced = true;
        add("interlaced", layout);
    }
    for (int height : {1, 2, 3, 5, 9}) {
        GifLayout layout{13, height, Greys(4), {Frame(13, height, Stripes)}};
        layout.frames[0].interlaced = true;
        add("interlaced, few rows", layout);
    }
    add("1 x 1", {1, 1, Greys(2), {Frame(1, 1, Checks)}});
    add("1 x 300", {1, 300, Greys(4), {Frame(1, 300, Stripes)}});
    add("257 x 3", {257, 3, Greys(4), {Frame(257, 3, Stripes)}});
    add("noise in 256 colours", {301, 199, Greys(256), {Frame(301, 199, Noise)}});
    {
        GifLayout layout{20, 20, Greys(2), {Frame(20, 20, Stripes)}};
        layout.frames[0].localTable = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
        add("local table beside a global one", layout);
    }
    {
        GifLayout layout{20, 20, {}, {Frame(20, 20, Stripes)}};
        layout.frames[0].localTable = Greys(4);
        add("local table only", layout);
    }
    {
        GifLayout layout{64, 48, Greys(4), {Frame(21, 11, Stripes)}};
        layout.frames[0].left = 9;
        layout.frames[0].top = 30;
        add("frame smaller than the screen at an offset", layout);
    }
    {
        GifLayout layout{16, 16, Greys(4), {Frame(16, 16, Stripes), Frame(8, 8, Checks), Frame(16, 16, Checks)}};
        layout.frames[1].transparent = 1;
        add("three frames", layout);
    }
    {
        // An opaque magenta beside the transparent index.
        GifLayout layout{24, 12, {{255, 0, 255}, {10, 20, 30}, {255, 0, 255}, {255, 255, 255}}, {Frame(24, 12, Stripes)}};
        layout.frames[0].transparent = 3;
        add("transparent beside opaque magenta", layout);
    }
    {
        GifLayout layout{24, 12, Greys(4), {Frame(24, 12, Stripes)}};
        layout.frames[0].control = true;
        add("control extension without transparency", layout);
    }
    {
        GifLayout layout{24, 12, Greys(4), {Frame(24, 12, Stripes)}};
        layout.frames[0].transparent = 0;
        layout.frames[0].interlaced = true;
        add("transparent and interlaced", layout);
    }
    return cases;
}

TEST(GifDecoding, ValidGifsHaveTheLibraryHandlersPixelsAndMask)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxInitAllImageHandlers();
    for (const ComparisonCase& c : ValidGifs()) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.gif.size(), 20u);
        wxMemoryInputStream stream(c.gif.data(), c.gif.size());
        wxImage reference;
        ASSERT_TRUE(reference.LoadFile(stream, wxBITMAP_TYPE_GIF));
        const PictureLoadResult loaded = LoadPictureFromMemory(c.gif.data(), c.gif.size(), "valid");
        ASSERT_TRUE(loaded.IsOk()) << Utf8(loaded.message);
        EXPECT_TRUE(loaded.warning.empty()) << Utf8(loaded.warning);
        const wxImage& image = loaded.image;
        ASSERT_EQ(image.GetWidth(), reference.GetWidth());
        ASSERT_EQ(image.GetHeight(), reference.GetHeight());
        EXPECT_EQ(0, std::memcmp(image.GetData(), reference.GetData(),
                                 static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3));
        EXPECT_FALSE(image.HasAlpha());
        ASSERT_EQ(image.HasMask(), reference.HasMask());
        if (reference.HasMask()) {
            EXPECT_EQ(image.GetMaskRed(), reference.GetMaskRed());
            EXPECT_EQ(image.GetMaskGreen(), reference.GetMaskGreen());
            EXPECT_EQ(image.GetMaskBlue(), reference.GetMaskBlue());
        }
    }
}

// The cases are not vacuous: the table holds a mask, an interlaced frame and a frame
// smaller than its screen.
TEST(GifDecoding, TheComparedGifsCoverMasksOffsetsAndInterlacing)
{
    const Bytes transparent = Fixture("transparent.gif");
    const PictureLoadResult masked = LoadPictureFromMemory(transparent.data(), transparent.size(), "t");
    ASSERT_TRUE(masked.IsOk());
    ASSERT_TRUE(masked.image.HasMask());
    // The disc's centre is black, the corner square opaque magenta made (255, 0, 254), and
    // the rest transparent, in the mask colour.
    EXPECT_EQ(masked.image.GetRed(11, 8), 0);
    EXPECT_EQ(masked.image.GetBlue(1, 1), 254);
    EXPECT_EQ(masked.image.GetBlue(22, 16), 255);
    EXPECT_EQ(masked.image.GetMaskBlue(), 255);

    const Bytes offset = Fixture("offset-frame.gif");
    const PictureLoadResult frame = LoadPictureFromMemory(offset.data(), offset.size(), "o");
    ASSERT_TRUE(frame.IsOk());
    EXPECT_EQ(frame.image.GetWidth(), 20);
    EXPECT_EQ(frame.image.GetHeight(), 10);
    EXPECT_EQ(frame.image.GetBlue(0, 0), 255);
    EXPECT_EQ(frame.image.GetRed(19, 9), 255);
}

// Every row a colour of its own: index y % 16 of a table of distinct colours.
int RowIndex(int, int y) { return y % 16; }

std::vector<Colour> Distinct16()
{
    std::vector<Colour> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back({static_cast<unsigned char>(i * 16), static_cast<unsigned char>(200 - i * 8), 7});
    return colours;
}

bool RowIs(const wxImage& image, int y, int x, Colour c)
{
    return image.GetRed(x, y) == c.r && image.GetGreen(x, y) == c.g && image.GetBlue(x, y) == c.b;
}

bool SamePixel(const wxImage& image, int x, int y, int otherY)
{
    return std::memcmp(image.GetData() + (static_cast<size_t>(y) * image.GetWidth() + x) * 3,
                       image.GetData() + (static_cast<size_t>(otherY) * image.GetWidth() + x) * 3, 3) == 0;
}

// A file that ends inside the data of a frame stored row by row: the rows it holds are
// decoded, the rest is white, and the warning tells how much is missing.
TEST(GifDecoding, ACutShortGifLoadsWithWhiteBelowTheCutAndAWarning)
{
    const Bytes whole = WriteGif({40, 64, Distinct16(), {Frame(40, 64, RowIndex)}});
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    const PictureLoadResult result = LoadPictureFromMemory(cut.data(), cut.size(), "cut.gif");
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    EXPECT_NE(Utf8(result.warning).find("\"cut.gif\" is cut short"), std::string::npos) << Utf8(result.warning);
    const int missing = WarnedPercent(result.warning);
    EXPECT_GT(missing, 20);
    EXPECT_LT(missing, 80);
    // Decoded rows keep their colour; from the first row that is not whole on, every pixel is
    // its row's colour or white, and the bottom row is white.
    const std::vector<Colour> colours = Distinct16();
    int firstCut = -1;
    for (int y = 0; y < 64 && firstCut < 0; ++y)
        for (int x = 0; x < 40; ++x)
            if (!RowIs(result.image, y, x, colours[static_cast<size_t>(y % 16)])) {
                firstCut = y;
                break;
            }
    ASSERT_GT(firstCut, 0);
    for (int y = firstCut; y < 64; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_TRUE(RowIs(result.image, y, x, colours[static_cast<size_t>(y % 16)]) ||
                        RowIs(result.image, y, x, {255, 255, 255}))
                << x << ", " << y;
    EXPECT_TRUE(RowIs(result.image, 63, 0, {255, 255, 255}));
    // The missing share that the warning gives is the share of rows below the cut.
    EXPECT_NEAR(missing, 100 * (64 - firstCut) / 64, 2);
}

// An interlaced frame cut inside its second pass: pass one is whole, pass two is whole up to
// the cut, and every missing pixel is the one of the row above it from an earlier pass
// (y - 4 for the second pass, y - 2 for the third, y - 1 for the fourth).
TEST(GifDecoding, ACutShortInterlacedGifShowsTheEarlierPassesInTheMissingRows)
{
    const int width = 30, height = 160;
    GifLayout layout{width, height, Distinct16(), {Frame(width, height, RowIndex)}};
    layout.frames[0].interlaced = true;
    const Bytes whole = WriteGif(layout);
    // The first cut whose missing share lies inside the second pass (75 % to 87.5 % of the
    // pixels missing).
    PictureLoadResult result;
    int missing = -1;
    for (size_t length = whole.size() / 20; length < whole.size() / 2 && !(missing > 76 && missing < 86); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        result = LoadPictureFromMemory(cut.data(), cut.size(), "cut.gif");
        missing = result.IsOk() ? WarnedPercent(result.warning) : -1;
    }
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    ASSERT_GT(missing, 76);
    ASSERT_LT(missing, 86);

    const std::vector<Colour> colours = Distinct16();
    int ownPassTwo = 0, copiedPassTwo = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool own = RowIs(result.image, y, x, colours[static_cast<size_t>(y % 16)]);
            if (y % 8 == 0) {
                EXPECT_TRUE(own) << x << ", " << y;
                continue;
            }
            const int above = y - (y & -y);
            if (y % 8 == 4)
                (own ? ownPassTwo : copiedPassTwo) += 1;
            else
                EXPECT_FALSE(own) << x << ", " << y;
            EXPECT_TRUE(own || SamePixel(result.image, x, y, above)) << x << ", " << y;
        }
    }
    EXPECT_GT(ownPassTwo, 0);
    EXPECT_GT(copiedPassTwo, 0);
    // The pixels decoded are pass one and the part of pass two before the cut.
    EXPECT_NEAR(missing, 100.0 * (width * height - width * height / 8 - ownPassTwo) / (width * height), 1.0);
}

int White(int, int) { return 1; }

// Data that ends early in a file that goes on, or that decodes to nothing.
TEST(GifDecoding, DataThatEndsEarlyIsNamedAsDamage)
{
    // The data of three white pixels under the descriptor of a 4 x 4 frame.
    Bytes early = WriteGif({3, 1, {{0, 0, 0}, {255, 255, 255}}, {Frame(3, 1, White)}});
    ASSERT_EQ(early[19], 0x2C);
    for (size_t at : {6u, 8u, 24u, 26u})
        early[at] = 4;
    const PictureLoadResult partly = LoadPictureFromMemory(early.data(), early.size(), "early.gif");
    ASSERT_TRUE(partly.IsOk()) << Utf8(partly.message);
    EXPECT_NE(Utf8(partly.warning).find("\"early.gif\" is damaged"), std::string::npos) << Utf8(partly.warning);
    EXPECT_EQ(WarnedPercent(partly.warning), 81); // 13 of 16 pixels

    // Clear code and end code: no pixel at all.
    const Bytes none = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                        0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 1, 0x2C, 0, 0x3B};
    const PictureLoadResult refused = LoadPictureFromMemory(none.data(), none.size(), "none.gif");
    EXPECT_EQ(refused.status, PictureLoadStatus::NotAPicture);
    EXPECT_NE(Utf8(refused.message).find("could not be decoded"), std::string::npos) << Utf8(refused.message);
}

} // namespace
