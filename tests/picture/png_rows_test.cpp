// Decoding PNG pictures row by row: ArrivingPicture (with the PNG row decoder and its row
// feed) gives exactly the pixels, alpha, status, message and warning of
// LoadPictureFromMemory, which decodes with the library's PNG handler, for every colour
// type and bit depth and for damaged files alike; the kinds whose pixels the handler only
// settles at the end are left to it; rows are final once announced, and a decoding that
// fails wakes every reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "picture/picture_loading.h"
#include "loading_comparison.h"
#include "png_test_pictures.h"

namespace {

struct Kind {
    const char* name;
    PngOptions options;
    bool rowDecoded; // taken by the row decoder: no transparency, no interlacing
};

PngOptions Options(PngColour colour, int depth, PngTransparency transparency = PngTransparency::None,
                   bool interlaced = false)
{
    PngOptions o;
    o.colour = colour;
    o.depth = depth;
    o.transparency = transparency;
    o.interlaced = interlaced;
    return o;
}

PngOptions WithGamma(PngOptions o, double gamma)
{
    o.gamma = gamma;
    return o;
}

// Pixel data in many small chunks, and a text chunk between it and the end.
PngOptions InSmallChunks(PngOptions o)
{
    o.pixelChunkBytes = 61;
    o.textAfterPixels = true;
    return o;
}

using T = PngTransparency;
using C = PngColour;

const Kind kKinds[] = {
    {"grey 1-bit", Options(C::Grey, 1), true},
    {"grey 2-bit", Options(C::Grey, 2), true},
    {"grey 4-bit", Options(C::Grey, 4), true},
    {"grey 8-bit", Options(C::Grey, 8), true},
    {"grey 16-bit", Options(C::Grey, 16), true},
    {"grey 8-bit, a transparent level", Options(C::Grey, 8, T::SomeTransparent), false},
    {"grey 16-bit, a transparent level no pixel has", Options(C::Grey, 16, T::AllOpaque), false},
    {"grey and alpha 8-bit", Options(C::GreyAlpha, 8, T::SomeTransparent), false},
    {"grey and alpha 16-bit", Options(C::GreyAlpha, 16, T::SomeTransparent), false},
    {"grey and alpha, all opaque", Options(C::GreyAlpha, 8, T::AllOpaque), false},
    {"palette 1-bit", Options(C::Palette, 1), true},
    {"palette 2-bit", Options(C::Palette, 2), true},
    {"palette 4-bit", Options(C::Palette, 4), true},
    {"palette 8-bit", Options(C::Palette, 8), true},
    {"palette 8-bit, some entries transparent", Options(C::Palette, 8, T::SomeTransparent), false},
    {"palette 4-bit, every entry opaque", Options(C::Palette, 4, T::AllOpaque), false},
    {"RGB 8-bit", Options(C::Rgb, 8), true},
    {"RGB 16-bit", Options(C::Rgb, 16), true},
    {"RGB 8-bit, gamma 1.0", WithGamma(Options(C::Rgb, 8), 1.0), true},
    {"RGB 16-bit, gamma 0.45455", WithGamma(Options(C::Rgb, 16), 0.45455), true},
    {"grey 4-bit, gamma 0.8", WithGamma(Options(C::Grey, 4), 0.8), true},
    {"RGB 8-bit in small chunks", InSmallChunks(Options(C::Rgb, 8)), true},
    {"palette 2-bit in small chunks", InSmallChunks(Options(C::Palette, 2)), true},
    {"RGB 8-bit, a transparent colour", Options(C::Rgb, 8, T::SomeTransparent), false},
    {"RGB 16-bit, a transparent colour no pixel has", Options(C::Rgb, 16, T::AllOpaque), false},
    {"RGBA 8-bit", Options(C::Rgba, 8, T::SomeTransparent), false},
    {"RGBA 16-bit", Options(C::Rgba, 16, T::SomeTransparent), false},
    {"RGBA 8-bit, all opaque", Options(C::Rgba, 8, T::AllOpaque), false},
    {"interlaced RGB 8-bit", Options(C::Rgb, 8, T::None, true), false},
    {"interlaced grey 2-bit", Options(C::Grey, 2, T::None, true), false},
    {"interlaced palette 8-bit", Options(C::Palette, 8, T::None, true), false},
    {"interlaced RGBA 16-bit", Options(C::Rgba, 16, T::SomeTransparent, true), false},
};

struct Size {
    int width, height;
};

// A single pixel, rows of packed samples that end inside a byte, sizes of one announcement
// batch and less, and a picture of many batches.
const Size kSizes[] = {{1, 1}, {3, 2}, {17, 9}, {33, 65}, {250, 130}};

std::string Describe(const Kind& k, Size s)
{
    return std::string(k.name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

std::string Encode(const Kind& k, Size s, uint32_t seed)
{
    PngOptions o = k.options;
    o.width = s.width;
    o.height = s.height;
    o.seed = seed;
    return EncodeTestPng(o);
}

// ---- Damaged copies ---------------------------------------------------------------------

struct DamagedCopy {
    std::string name;
    std::string bytes;
};

// The file cut short inside and between each of its chunks and at several points; each
// chunk with its CRC broken; seeded bytes of the pixel data changed with their chunk's
// CRC made right again (the pixels or the compressed stream go wrong, not the chunk);
// and bytes after the end chunk.
// Of a picture in many pixel data chunks, the first two, one in the middle and the last
// two are damaged; every other chunk is.
std::vector<DamagedCopy> DamagedCopies(const std::string& png, uint32_t seed)
{
    std::vector<DamagedCopy> copies;
    std::vector<PngChunk> chunks;
    {
        const std::vector<PngChunk> all = ReadPngChunks(png);
        std::vector<size_t> pixelChunks;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].type == "IDAT")
                pixelChunks.push_back(i);
        const size_t n = pixelChunks.size();
        for (size_t i = 0; i < all.size(); ++i) {
            const size_t k = static_cast<size_t>(std::find(pixelChunks.begin(), pixelChunks.end(), i) - pixelChunks.begin());
            if (k == n || k < 2 || k == n / 2 || k + 2 >= n)
                chunks.push_back(all[i]);
        }
    }
    auto cut = [&](const std::string& name, size_t size) {
        if (size < png.size())
            copies.push_back({"cut " + name + " (" + std::to_string(size) + " bytes)", png.substr(0, size)});
    };
    for (const PngChunk& c : chunks) {
        const std::string where = c.type + " at " + std::to_string(c.offset);
        cut("before " + where, c.offset);
        cut("in the type of " + where, c.offset + 6);
        cut("in the data of " + where, c.offset + 8 + c.length / 2);
        cut("before the CRC of " + where, c.offset + 8 + c.length);
        cut("in the CRC of " + where, c.offset + 10 + c.length);
    }
    for (int percent : {15, 50, 85, 99})
        cut("to " + std::to_string(percent) + "%", png.size() * percent / 100);

    for (const PngChunk& c : chunks) {
        std::string broken = png;
        broken[c.offset + 8 + c.length + 1] ^= 0x20;
        copies.push_back({"CRC of " + c.type + " at " + std::to_string(c.offset) + " broken", broken});
    }

    std::mt19937 rng(seed);
    std::vector<PngChunk> pixelChunks;
    for (const PngChunk& c : chunks)
        if (c.type == "IDAT" && c.length > 0)
            pixelChunks.push_back(c);
    for (int trial = 0; trial < 6 && !pixelChunks.empty(); ++trial) {
        const PngChunk& c = pixelChunks[rng() % pixelChunks.size()];
        std::string changed = png;
        const size_t at = c.offset + 8 + rng() % c.length;
        changed[at] = static_cast<char>(changed[at] ^ (1 + rng() % 255));
        FixPngChunkCrc(changed, c);
        copies.push_back({"pixel data byte " + std::to_string(at) + " changed", changed});
    }

    std::string garbage(300, '\0');
    for (char& c : garbage)
        c = static_cast<char>(rng());
    copies.push_back({"with bytes after its end", png + garbage});
    copies.push_back({"with a second picture after its end", png + png});
    return copies;
}

// ---- Tests ------------------------------------------------------------------------------

TEST(PngRowDecoding, EveryKindAndSizeGivesTheHandlersPixels)
{
    uint32_t seed = 1;
    for (const Kind& k : kKinds) {
        for (const Size s : kSizes) {
            SCOPED_TRACE(Describe(k, s));
            const std::string png = Encode(k, s, seed++);
            ASSERT_FALSE(png.empty());
            const BothWays both = LoadBothWays(png, "picture.png");
            ASSERT_TRUE(both.reference.IsOk()) << Utf8(both.reference.message);
            EXPECT_EQ(both.reference.format, PictureFormat::Png);
            EXPECT_EQ(both.rowDecoded, k.rowDecoded);
            EXPECT_TRUE(SameResult(both.arrived, both.reference));
        }
    }
}

TEST(PngRowDecoding, DamagedFilesGiveTheHandlersStatusMessageAndPixels)
{
    const Size sizes[] = {{17, 9}, {250, 130}};
    int loadedDespiteDamage = 0, failedRowDecoded = 0;
    uint32_t seed = 100;
    for (const Kind& k : kKinds) {
        for (const Size s : sizes) {
            const std::string png = Encode(k, s, seed);
            ASSERT_FALSE(png.empty()) << Describe(k, s);
            for (const DamagedCopy& copy : DamagedCopies(png, seed)) {
                SCOPED_TRACE(Describe(k, s) + ", " + copy.name);
                const BothWays both = LoadBothWays(copy.bytes, "damaged.png");
                EXPECT_TRUE(SameResult(both.arrived, both.reference));
                if (both.reference.IsOk())
                    ++loadedDespiteDamage;
                else if (both.rowDecoded)
                    ++failedRowDecoded;
            }
            ++seed;
        }
    }
    // The table reaches both kinds of outcome: damage the library passes over (a broken
    // ancillary chunk, bytes after the end), and damage found while rows were decoded.
    EXPECT_GT(loadedDespiteDamage, 0);
    EXPECT_GT(failedRowDecoded, 0);
}

TEST(PngRowDecoding, PngFilesOfTheSourceTreeAndTheirDamagedCopiesGiveTheHandlersResults)
{
    const std::vector<SourceTreePicture> files = SourceTreePictures({".png"});
    ASSERT_FALSE(files.empty()) << "no PNG files under " << SourceRoot();
    uint32_t seed = 500;
    for (const SourceTreePicture& file : files) {
        SCOPED_TRACE(file.name);
        const std::string& png = file.bytes;
        const BothWays whole = LoadBothWays(png, "corpus.png");
        EXPECT_TRUE(SameResult(whole.arrived, whole.reference));
        for (const DamagedCopy& copy : DamagedCopies(png, seed++)) {
            SCOPED_TRACE(copy.name);
            const BothWays both = LoadBothWays(copy.bytes, "corpus.png");
            EXPECT_TRUE(SameResult(both.arrived, both.reference));
        }
    }
}

TEST(PngRowDecoding, AnnouncedRowsAreFinalWhileLaterRowsAreStillDecoded)
{
    const Kind kinds[] = {
        {"RGB 8-bit in small chunks", InSmallChunks(Options(C::Rgb, 8)), true},
        {"grey 16-bit", Options(C::Grey, 16), true},
        {"palette 4-bit", Options(C::Palette, 4), true},
        // A file of more than 4 MB: the decoder gives back the pages it has read on the way.
        {"RGB 16-bit", Options(C::Rgb, 16), true},
    };
    const Size size{1203, 811};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(Describe(k, size));
        const std::string png = Encode(k, size, 7);
        ASSERT_FALSE(png.empty());
        ExpectAnnouncedRowsFinal(png, "big.png", size.height);
    }
}

// A chunk of `type` holding `data`, with its CRC.
std::string Chunk(const std::string& type, const std::string& data)
{
    std::string chunk(4, '\0');
    for (int i = 0; i < 4; ++i)
        chunk[i] = static_cast<char>((data.size() >> (24 - 8 * i)) & 0xFF);
    chunk += type + data + std::string(4, '\0');
    FixPngChunkCrc(chunk, PngChunk{0, data.size(), type});
    return chunk;
}

TEST(PngRowDecoding, AFailureAfterTheLastRowWakesReadersAndFinishesWithTheHandlersFailure)
{
    const Kind kinds[] = {
        {"RGB 8-bit", Options(C::Rgb, 8), true},
        {"grey 1-bit", Options(C::Grey, 1), true},
    };
    const Size sizes[] = {{9, 5}, {640, 333}};
    for (const Kind& k : kinds) {
        for (const Size s : sizes) {
            SCOPED_TRACE(Describe(k, s));
            const std::string png = Encode(k, s, 11);
            ASSERT_FALSE(png.empty());
            const std::vector<PngChunk> chunks = ReadPngChunks(png);
            ASSERT_FALSE(chunks.empty());
            ASSERT_EQ(chunks.back().type, "IEND");
            // After the pixel data, a large private chunk that the library reads and checks
            // (a long wait after the last row is decoded), then an end chunk with a broken
            // CRC, which fails the picture.
            std::string stray(8 << 20, '\0');
            std::mt19937 rng(s.width);
            for (char& c : stray)
                c = static_cast<char>(rng());
            std::string damaged = png.substr(0, chunks.back().offset) + Chunk("prVt", stray) +
                                  png.substr(chunks.back().offset);
            damaged[damaged.size() - 1] ^= 0x01;
            ExpectLateFailureWakesReaders(damaged, "late.png");
        }
    }
}

} // namespace
