// TIFF pictures checked with libtiff before they are decoded: kinds that are not decoded are
// named as such (not as damage), data that does not decode is never passed off as a whole
// picture, and a picture with no decodable data at all is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "picture/picture_loading.h"
#include "loading_comparison.h"
#include "tiff_test_pictures.h"

namespace {

// PackBits: literal runs of at most 128 bytes.
Bytes PackBits(const Bytes& raw)
{
    Bytes out;
    // Each run is a header byte n - 1 followed by n bytes copied as they are, so 300 bytes become
    // runs of 128, 128 and 44; nothing is ever packed as a repeat.
    for (size_t at = 0; at < raw.size(); at += 128) {
        const size_t n = std::min<size_t>(128, raw.size() - at);
        out.push_back(static_cast<unsigned char>(n - 1));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    return out;
}

Bytes RandomBytes(size_t n, uint32_t seed)
{
    Bytes out(n);
    for (unsigned char& b : out) {
        // A linear congruential step; each byte is the top 8 bits of the new state, so the same
        // seed gives the same bytes on every run.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return out;
}

// Uncompressed pixel data of the given size, every byte `value`.
TiffLayout Plain(uint16_t photometric, uint16_t samples, uint16_t bits, unsigned char value = 0x40)
{
    TiffLayout layout;
    layout.photometric = photometric;
    layout.samples = samples;
    layout.bits = bits;
    // Rows are padded to whole bytes. For the default 4 by 2, 8-bit RGB gives 4 * 3 * 8 = 96 bits,
    // 12 bytes a row and 24 in all, while 1-bit grey gives 4 bits, rounded up to 1 byte a row and
    // 2 in all.
    layout.strips = {Bytes((layout.width * samples * bits + 7) / 8 * layout.height, value)};
    return layout;
}

// `phrase` is the text expected after the file's name in the refusal; the kinds that load leave it
// empty.
struct KindCase {
    const char* name;
    TiffLayout layout;
    const char* phrase;
};

std::vector<KindCase> UnsupportedKinds()
{
    // Takes the layout by value, lets `change` set one field and returns the changed copy, so each
    // case reads as a base layout plus one difference.
    auto with = [](TiffLayout layout, auto change) {
        change(layout);
        return layout;
    };
    return {
        {"32-bit floating-point RGB", with(Plain(2, 3, 32), [](TiffLayout& s) { s.sampleFormat = 3; }),
         "floating-point TIFF pictures are not supported, only ones of whole-number samples"},
        {"16-bit floating-point grey", with(Plain(1, 1, 16), [](TiffLayout& s) { s.sampleFormat = 3; }),
         "floating-point TIFF pictures are not supported, only ones of whole-number samples"},
        {"12-bit RGB", Plain(2, 3, 12), "12-bit RGB TIFF pictures are not supported, only 8- and 16-bit ones"},
        {"4-bit RGB", Plain(2, 3, 4), "4-bit RGB TIFF pictures are not supported, only 8- and 16-bit ones"},
        {"32-bit grey", Plain(1, 1, 32),
         "32-bit grey TIFF pictures are not supported, only 1-, 2-, 4-, 8- and 16-bit ones"},
        {"16-bit CMYK", Plain(5, 4, 16), "16-bit CMYK TIFF pictures are not supported, only 8-bit ones"},
        {"inks other than CMYK", with(Plain(5, 4, 8), [](TiffLayout& s) { s.inkSet = 2; }),
         "TIFF pictures of inks other than CMYK are not supported, only CMYK ones"},
        {"transparency mask", Plain(4, 1, 1), "TIFF pictures in colour space 4 are not supported"},
        {"JPEG 2000", with(Plain(2, 3, 8), [](TiffLayout& s) { s.compression = 34712; }),
         "TIFF pictures compressed with JPEG 2000 are not supported"},
        {"unknown compression", with(Plain(2, 3, 8), [](TiffLayout& s) { s.compression = 12345; }),
         "TIFF pictures compressed with method 12345 are not supported"},
    };
}

TEST(TiffKinds, KindsThatAreNotDecodedAreNamedAsNotSupported)
{
    for (const KindCase& c : UnsupportedKinds()) {
        SCOPED_TRACE(c.name);
        const Bytes tiff = WriteTiff(c.layout);
        const PictureLoadResult result = LoadPictureFromMemory(tiff.data(), tiff.size(), "kind.tif");
        EXPECT_EQ(result.status, PictureLoadStatus::NotAPicture);
        const std::string message = Utf8(result.message);
        // The message must name the file, say it is a TIFF file and then give this kind's own
        // phrase, so one general refusal for all kinds would fail here.
        EXPECT_NE(message.find("\"kind.tif\" is a TIFF file: " + std::string(c.phrase)), std::string::npos) << message;
        EXPECT_NE(message.find("save it as PNG first."), std::string::npos) << message;
        // A kind that is not decoded must not be reported as a damaged file.
        EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
    }
}

// Kinds next to the refused ones still load, whole.
TEST(TiffKinds, DecodedKindsLoadWithoutAWarning)
{
    TiffLayout planar = Plain(2, 3, 8);
    planar.planar = 2;
    // Plane by plane, each colour is its own strip of 4 * 2 = 8 bytes, so every pixel is made of
    // 10, 20 and 30.
    planar.strips = {Bytes(8, 10), Bytes(8, 20), Bytes(8, 30)};
    TiffLayout packed = Plain(1, 1, 8);
    packed.compression = 32773;
    // One row a strip gives two strips of 4 pixels, each packed as header 3 and four bytes: a row
    // of 200, then a row of 100.
    packed.rowsPerStrip = 1;
    packed.strips = {PackBits(Bytes(4, 200)), PackBits(Bytes(4, 100))};
    const KindCase cases[] = {
        {"8-bit RGB", Plain(2, 3, 8), ""},        {"16-bit RGB", Plain(2, 3, 16), ""},
        {"8-bit CMYK", Plain(5, 4, 8), ""},       {"1-bit grey", Plain(1, 1, 1), ""},
        {"RGB plane by plane", planar, ""},       {"PackBits grey, a strip a row", packed, ""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes tiff = WriteTiff(c.layout);
        const PictureLoadResult result = LoadPictureFromMemory(tiff.data(), tiff.size(), "kind.tif");
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        EXPECT_TRUE(result.warning.empty()) << Utf8(result.warning);
        // 4 is the default width of TiffLayout.
        EXPECT_EQ(result.image.GetWidth(), 4);
    }
}

// 16 rows of 8 grey pixels, a strip a row, PackBits; rows from `brokenFrom` on hold a run
// that promises 128 bytes and brings 2.
TiffLayout GreyRows(int brokenFrom)
{
    TiffLayout layout = Plain(1, 1, 8);
    layout.width = 8;
    layout.height = 16;
    layout.compression = 32773;
    layout.rowsPerStrip = 1;
    layout.strips.clear();
    // A good row y is eight bytes of y * 10, packed as header 7 and the eight bytes. A broken
    // row's header 127 asks for 128 bytes, but only 1 and 2 follow.
    for (int y = 0; y < 16; ++y)
        layout.strips.push_back(y < brokenFrom ? PackBits(Bytes(8, static_cast<unsigned char>(y * 10)))
                                             : Bytes{127, 1, 2});
    return layout;
}

TEST(TiffData, StripsThatDoNotDecodeGiveAWarningSayingHowMuch)
{
    // Rows 12 to 15 are broken: 4 of 16 rows, the 25% the warning must give.
    const Bytes tiff = WriteTiff(GreyRows(12));
    const PictureLoadResult result = LoadPictureFromMemory(tiff.data(), tiff.size(), "broken.tif");
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    EXPECT_NE(Utf8(result.warning).find("\"broken.tif\" is damaged: 25% of its pixel data could not be decoded."),
              std::string::npos)
        << Utf8(result.warning);
    // Row 5 is whole, so its pixels keep 5 * 10 = 50; the broken rows do not stop the good ones
    // from loading.
    EXPECT_EQ(result.image.GetRed(3, 5), 50);
}

TEST(TiffData, AFileCutShortGivesAWarningSayingHowMuchIsMissing)
{
    TiffLayout layout = Plain(1, 1, 8);
    layout.width = 10;
    layout.height = 20;
    layout.rowsPerStrip = 1;
    // Twenty one-row strips of 10 bytes come last in the file, so the cut takes only pixel data
    // and leaves the directory whole.
    layout.strips.assign(20, Bytes(10, 90));
    const Bytes whole = WriteTiff(layout);
    const Bytes cut(whole.begin(), whole.end() - 75); // the last 7.5 rows
    const PictureLoadResult result = LoadPictureFromMemory(cut.data(), cut.size(), "cut.tif");
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    EXPECT_NE(Utf8(result.warning).find("\"cut.tif\" is cut short: "), std::string::npos) << Utf8(result.warning);
    EXPECT_EQ(WarnedPercent(result.warning), 40); // 8 of 20 rows do not decode
    // Row 0 is far from the cut and keeps its value of 90.
    EXPECT_EQ(result.image.GetRed(0, 0), 90);
}

TEST(TiffData, CompressedDataThatDecodesToNothingIsRefused)
{
    for (uint16_t compression : {uint16_t{5}, uint16_t{8}}) { // LZW, Deflate
        SCOPED_TRACE(compression);
        TiffLayout layout = Plain(2, 3, 8);
        layout.width = layout.height = 64;
        layout.compression = compression;
        // 200 bytes of noise stand in the place of 64 * 64 * 3 = 12288 bytes of pixels; seeding
        // with the compression number gives each method different noise.
        layout.strips = {RandomBytes(200, compression)};
        const Bytes tiff = WriteTiff(layout);
        const PictureLoadResult result = LoadPictureFromMemory(tiff.data(), tiff.size(), "noise.tif");
        EXPECT_EQ(result.status, PictureLoadStatus::NotAPicture);
        EXPECT_NE(Utf8(result.message).find("could not be decoded"), std::string::npos) << Utf8(result.message);
    }
}

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size of the whole process so far, in kilobytes on Linux. It
    // never falls, so a difference taken across a call is how far that call raised the peak.
    return usage.ru_maxrss;
}

// 100 megapixels in one LZW strip of 1 MB of noise: refused without decoding a picture.
TEST(TiffData, AHundredMegapixelStripOfNoiseIsRefusedWithoutDecodingThePicture)
{
    TiffLayout layout = Plain(2, 3, 8);
    layout.width = layout.height = 10000;
    layout.compression = 5;
    // 1 << 20 = 1,048,576 bytes of noise for 10000 * 10000 pixels.
    layout.strips = {RandomBytes(1 << 20, 7)};
    const Bytes tiff = WriteTiff(layout);
    // Taken just before the load, so only the load's own rise of the peak counts. The bound below,
    // 100 * 1024 KB, is a third of what the pixels would need.
    const long before = MaxRssKb();
    const PictureLoadResult result = LoadPictureFromMemory(tiff.data(), tiff.size(), "noise.tif");
    EXPECT_EQ(result.status, PictureLoadStatus::NotAPicture);
    EXPECT_NE(Utf8(result.message).find("could not be decoded"), std::string::npos) << Utf8(result.message);
    // Decoding the picture would take 300 MB for its pixels alone.
    EXPECT_LT(MaxRssKb() - before, 100 * 1024);
}

} // namespace
