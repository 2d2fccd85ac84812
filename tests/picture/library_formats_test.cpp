// WebP, AVIF, HEIC and SVG, read by their own libraries: pictures made with Debian's
// encoders from drawing.png load with its size and pixels; SVG documents are drawn at
// their own size, or 1024 pixels on the long side when they give none; headers claiming
// huge pictures are refused before decoding; cut-short files fail with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <wx/image.h>

#include "picture/picture_input.h"
#include "picture/picture_loading.h"
#include "loading_comparison.h"

namespace {

using Bytes = std::vector<unsigned char>;

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

PictureLoadResult LoadBytes(const Bytes& bytes, const char* name = "picture")
{
    return LoadPictureFromMemory(bytes.data(), bytes.size(), name);
}

// ---- Pictures encoded from drawing.png ---------------------------------------------------

struct EncodedCase {
    const char* file;
    PictureFormat format;
    double maxMeanDifference; // per colour sample, 0 to 255
};

const EncodedCase kEncoded[] = {
    {"drawing-lossless.webp", PictureFormat::Webp, 0.0}, // cwebp -lossless -exact
    // img2webp -lossless drawing.png -d 200 <a grey picture with a white box>: the first frame
    {"two-frames-lossless.webp", PictureFormat::Webp, 0.0},
    {"drawing.avif", PictureFormat::Avif, 4.0},          // heif-enc -A -q 90
    {"drawing.heic", PictureFormat::Heic, 4.0},          // heif-enc -q 90
};

TEST(LibraryFormats, EncodedPicturesLoadWithTheSizeAndPixelsOfTheirSource)
{
    const PictureLoadResult png = LoadPicture(TestPicturePath("drawing.png"));
    ASSERT_TRUE(png.IsOk()) << Utf8(png.message);
    ASSERT_EQ(png.image.GetWidth(), 64);
    ASSERT_EQ(png.image.GetHeight(), 48);
    const unsigned char* expected = png.image.GetData();
    for (const EncodedCase& c : kEncoded) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = FileBytes(TestPicturePath(c.file));
        for (const PictureLoadResult& result : {LoadPicture(TestPicturePath(c.file)), LoadBytes(bytes)}) {
            ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
            EXPECT_EQ(result.format, c.format);
            ASSERT_EQ(result.image.GetWidth(), 64);
            ASSERT_EQ(result.image.GetHeight(), 48);
            const unsigned char* got = result.image.GetData();
            double total = 0;
            int largest = 0;
            for (size_t i = 0; i < 64 * 48 * 3; ++i) {
                const int difference = std::abs(int{got[i]} - int{expected[i]});
                total += difference;
                largest = std::max(largest, difference);
            }
            EXPECT_LE(total / (64 * 48 * 3), c.maxMeanDifference);
            if (c.maxMeanDifference == 0.0) {
                EXPECT_EQ(largest, 0);
            }
            // The picture is opaque: no alpha for the conversion to flatten.
            EXPECT_FALSE(result.image.HasAlpha());
        }
    }
}

// The format is named by the brands of the leading "ftyp" box: its major brand, else a
// compatible one; a HEIF file whose only brand is mif1 is taken for HEIC. libheif reads
// each whatever the name.
TEST(LibraryFormats, HeifBrandsNameTheFormat)
{
    struct BrandCase {
        const char* file;
        const char* major;
        const char* firstCompatible; // in place of the one at offset 16
        PictureFormat format;
    };
    const BrandCase cases[] = {
        {"drawing.avif", "avif", "avif", PictureFormat::Avif}, // as written: avif; avif mif1 miaf
        {"drawing.avif", "mif1", "avif", PictureFormat::Avif},
        {"drawing.avif", "mif1", "miaf", PictureFormat::Heic},
        {"drawing.heic", "mif1", "heix", PictureFormat::Heic},
        {"drawing.heic", "avis", "mif1", PictureFormat::Avif},
    };
    for (const BrandCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.major + " " + c.firstCompatible);
        Bytes bytes = FileBytes(TestPicturePath(c.file));
        ASSERT_GT(bytes.size(), 20u);
        std::memcpy(bytes.data() + 8, c.major, 4);
        std::memcpy(bytes.data() + 16, c.firstCompatible, 4);
        const PictureLoadResult result = LoadBytes(bytes);
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        EXPECT_EQ(result.format, c.format);
        EXPECT_EQ(result.image.GetWidth(), 64);
    }
}

// cwebp -lossless -exact half-transparent.png: the alpha and the colours under it are kept
// for the conversion to flatten, as for the PNG.
TEST(LibraryFormats, ATransparentWebpKeepsItsAlpha)
{
    const PictureLoadResult png = LoadPicture(TestPicturePath("half-transparent.png"));
    const PictureLoadResult webp = LoadPicture(TestPicturePath("half-transparent-lossless.webp"));
    ASSERT_TRUE(png.IsOk()) << Utf8(png.message);
    ASSERT_TRUE(webp.IsOk()) << Utf8(webp.message);
    ASSERT_TRUE(png.image.HasAlpha());
    ASSERT_TRUE(webp.image.HasAlpha());
    ASSERT_EQ(webp.image.GetSize(), png.image.GetSize());
    const size_t pixels = static_cast<size_t>(png.image.GetWidth()) * static_cast<size_t>(png.image.GetHeight());
    EXPECT_EQ(0, std::memcmp(webp.image.GetAlpha(), png.image.GetAlpha(), pixels));
    EXPECT_EQ(0, std::memcmp(webp.image.GetData(), png.image.GetData(), pixels * 3));
}

// half-transparent.png enlarged four times (convert -sample 400%), then heif-enc (-A) -q 90:
// the alpha channel comes through, close to the PNG's.
TEST(LibraryFormats, HeifPicturesWithAnAlphaChannelKeepIt)
{
    const PictureLoadResult png = LoadPicture(TestPicturePath("half-transparent.png"));
    ASSERT_TRUE(png.IsOk()) << Utf8(png.message);
    ASSERT_TRUE(png.image.HasAlpha());
    const wxImage expected = png.image.Scale(png.image.GetWidth() * 4, png.image.GetHeight() * 4, wxIMAGE_QUALITY_NORMAL);
    for (const char* file : {"half-transparent.heic", "half-transparent.avif"}) {
        SCOPED_TRACE(file);
        const PictureLoadResult result = LoadPicture(TestPicturePath(file));
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        ASSERT_TRUE(result.image.HasAlpha());
        ASSERT_EQ(result.image.GetSize(), expected.GetSize());
        const size_t pixels = static_cast<size_t>(expected.GetWidth()) * static_cast<size_t>(expected.GetHeight());
        double total = 0;
        for (size_t i = 0; i < pixels; ++i)
            total += std::abs(int{result.image.GetAlpha()[i]} - int{expected.GetAlpha()[i]});
        EXPECT_LE(total / static_cast<double>(pixels), 4.0);
    }
}

// Every cut of a file fails with the message of a damaged picture of its format.
TEST(LibraryFormats, CutShortFilesFailAsDamaged)
{
    const std::pair<const char*, const char*> files[] = {
        {"drawing-lossless.webp", "a WebP"},
        {"two-frames-lossless.webp", "a WebP"},
        {"drawing.avif", "an AVIF"},
        {"drawing.heic", "a HEIC"}};
    for (const auto& [file, named] : files) {
        const Bytes whole = FileBytes(TestPicturePath(file));
        for (size_t keep : {size_t{20}, size_t{40}, whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(keep) + " bytes");
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
            const PictureLoadResult result = LoadBytes(cut, "cut");
            EXPECT_EQ(result.status, PictureLoadStatus::NotAPicture);
            EXPECT_FALSE(result.image.IsOk());
            EXPECT_TRUE(MessageHas(result.message, std::string("\"cut\" looks like ") + named + " picture, but it"))
                << Utf8(result.message);
            EXPECT_TRUE(MessageHas(result.message, "damaged")) << Utf8(result.message);
        }
    }
}

// ---- SVG -----------------------------------------------------------------------------------

const char kRedLeftHalf[] = R"(<rect x="0" y="0" width="50%" height="100%" fill="#ff0000"/>)";

struct SvgCase {
    const char* name;
    std::string document;
    int width, height;
};

std::vector<SvgCase> SvgCases()
{
    const std::string body = std::string(kRedLeftHalf) + "</svg>";
    return {
        {"pixel size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">)" + body, 64, 48},
        {"size in millimetres, rounded up", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="5mm">)" + body,
         38, 19},
        {"view box only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">)" + body, 1024, 512},
        {"relative size, tall view box",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 30 60">)" + body, 512, 1024},
        {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg">)" + body, 1024, 1024},
        {"byte order mark, declaration, comment and document type",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- drawn by hand -->\n"
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" "
         "[ <!ENTITY red \"#ff0000\"> ]>\n"
         R"(  <svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)" + body,
         20, 10},
    };
}

TEST(LibraryFormats, SvgDocumentsAreDrawnAtTheirSizeWithATransparentBackground)
{
    for (const SvgCase& c : SvgCases()) {
        SCOPED_TRACE(c.name);
        const PictureLoadResult result = LoadBytes(BytesOf(c.document));
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        EXPECT_EQ(result.format, PictureFormat::Svg);
        ASSERT_EQ(result.image.GetWidth(), c.width);
        ASSERT_EQ(result.image.GetHeight(), c.height);
        ASSERT_TRUE(result.image.HasAlpha());
        const int y = c.height / 2;
        const int left = c.width / 4, right = c.width * 3 / 4;
        EXPECT_EQ(result.image.GetRed(left, y), 255);
        EXPECT_EQ(result.image.GetGreen(left, y), 0);
        EXPECT_EQ(result.image.GetAlpha(left, y), 255);
        EXPECT_EQ(result.image.GetAlpha(right, y), 0);
    }
}

// A document that refers to a picture file on this machine is drawn without it.
TEST(LibraryFormats, SvgDocumentsLoadNoOtherFile)
{
    const std::string path = TestPicturePath("drawing.png");
    const std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                                 R"(width="64" height="48"><image x="0" y="0" width="64" height="48" xlink:href="file://)" +
                                 path + R"("/><image x="0" y="0" width="64" height="48" href=")" + path + R"("/></svg>)";
    const PictureLoadResult result = LoadBytes(BytesOf(document));
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    ASSERT_TRUE(result.image.HasAlpha());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(result.image.GetAlpha(x, y), 0) << x << "," << y;
}

TEST(LibraryFormats, BrokenSvgDocumentsFailWithAMessage)
{
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48"><rect x="0" y="0" wid)"},
        {"zero width", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="48"></svg>)"},
    };
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        const PictureLoadResult result = LoadBytes(BytesOf(document), "broken");
        EXPECT_EQ(result.status, PictureLoadStatus::NotAPicture);
        EXPECT_TRUE(MessageHas(result.message, "\"broken\" looks like an SVG picture, but it is damaged"))
            << Utf8(result.message);
    }
}

// ---- Huge headers --------------------------------------------------------------------------

Bytes Le32(uint32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// The header of a lossless WebP picture of `width` x `height` (each at most 16384, the
// most a WebP frame holds), alone or after an extended-format VP8X chunk of the same
// canvas, with no picture data after it.
Bytes WebpLossless(uint32_t width, uint32_t height, bool extended)
{
    const uint32_t w = width - 1, h = height - 1;
    Bytes chunks = BytesOf("WEBP");
    if (extended) {
        Append(chunks, BytesOf("VP8X"));
        Append(chunks, Le32(10));
        Append(chunks, {0, 0, 0, 0, static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                        static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(h),
                        static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h >> 16)});
    }
    Append(chunks, BytesOf("VP8L"));
    Append(chunks, Le32(6));
    chunks.push_back(0x2F); // the lossless signature; 14 bits of width - 1, 14 of height - 1
    Append(chunks, Le32((w & 0x3FFF) | ((h & 0x3FFF) << 14)));
    chunks.push_back(0);
    Bytes file = BytesOf("RIFF");
    Append(file, Le32(static_cast<uint32_t>(chunks.size())));
    Append(file, chunks);
    return file;
}

// The start of an animated WebP file: its VP8X chunk with the animation flag and a
// `width` x `height` canvas (up to 2^24 a side), and nothing after it.
Bytes WebpAnimationCanvas(uint32_t width, uint32_t height)
{
    const uint32_t w = width - 1, h = height - 1;
    Bytes chunks = BytesOf("WEBPVP8X");
    Append(chunks, Le32(10));
    Append(chunks, {0x02, 0, 0, 0, static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                    static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(h), static_cast<unsigned char>(h >> 8),
                    static_cast<unsigned char>(h >> 16)});
    Bytes file = BytesOf("RIFF");
    Append(file, Le32(static_cast<uint32_t>(chunks.size())));
    Append(file, chunks);
    return file;
}

// `file` with the stored size in its "ispe" properties changed (heif-enc writes one for
// the coded picture, 64 x 64, and one for the picture cropped from it).
Bytes HeifClaiming(const char* file, uint32_t width, uint32_t height)
{
    Bytes bytes = FileBytes(TestPicturePath(file));
    const Bytes ispe = BytesOf("ispe");
    int changed = 0;
    for (auto at = std::search(bytes.begin(), bytes.end(), ispe.begin(), ispe.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), ispe.begin(), ispe.end())) {
        const size_t offset = static_cast<size_t>(at - bytes.begin()) + 8; // after the type, version and flags
        if (offset + 8 > bytes.size())
            break;
        for (int i = 0; i < 4; ++i) {
            bytes[offset + static_cast<size_t>(i)] = static_cast<unsigned char>(width >> (24 - 8 * i));
            bytes[offset + 4 + static_cast<size_t>(i)] = static_cast<unsigned char>(height >> (24 - 8 * i));
        }
        ++changed;
    }
    EXPECT_GE(changed, 1);
    return bytes;
}

std::string SvgSized(const char* width, const char* height)
{
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")") + width + "\" height=\"" + height +
           "\"><rect width=\"10\" height=\"10\"/></svg>";
}

TEST(LibraryFormats, HugeHeadersAreRefusedWithoutDecoding)
{
    struct HugeCase {
        const char* name;
        Bytes bytes;
        const char* messagePart;
    };
    const HugeCase cases[] = {
        {"WebP 16384 x 16384", WebpLossless(16384, 16384, false), "16384 x 16384 pixels (268.4 megapixels): too large"},
        {"WebP with a VP8X chunk, 12000 x 9000", WebpLossless(12000, 9000, true), "12000 x 9000 pixels"},
        {"animated WebP 20000 x 20000", WebpAnimationCanvas(20000, 20000), "20000 x 20000 pixels"},
        // 72 megapixels, within the limit, but the animation decoder would hold 576 MB.
        {"animated WebP 9000 x 8000", WebpAnimationCanvas(9000, 8000), "stored in 8 bytes a pixel: decoding it"},
        {"HEIC claiming 30000 x 30000", HeifClaiming("drawing.heic", 30000, 30000), "30000 x 30000 pixels"},
        {"AVIF claiming 12000 x 9000", HeifClaiming("drawing.avif", 12000, 9000), "12000 x 9000 pixels"},
        // Sides longer than libheif reads, which it refuses before the size is known
        // unless asked for the size alone: the size check names the largest side.
        {"HEIC claiming 40000 x 100", HeifClaiming("drawing.heic", 40000, 100), "32768 pixels a side"},
        {"AVIF claiming 100 x 70000", HeifClaiming("drawing.avif", 100, 70000), "32768 pixels a side"},
        {"SVG 100000 x 100000", BytesOf(SvgSized("100000", "100000")), "100000 x 100000 pixels"},
        {"SVG of astronomical size", BytesOf(SvgSized("1e30", "1")), "4294967295 x 1 pixels"},
        {"SVG wider than cairo draws", BytesOf(SvgSized("40000", "10")), "32767 pixels a side"},
    };
    const long rssBefore = MaxRssKb();
    const auto start = std::chrono::steady_clock::now();
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLoadResult result = LoadBytes(c.bytes, "huge");
        EXPECT_EQ(result.status, PictureLoadStatus::TooLarge) << Utf8(result.message);
        EXPECT_TRUE(MessageHas(result.message, c.messagePart)) << Utf8(result.message);
        EXPECT_FALSE(result.image.IsOk());
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    EXPECT_LT(MaxRssKb() - rssBefore, 64 * 1024); // the smallest claim above would take 400 MB decoded
}

TEST(LibraryFormats, NamesInMessages)
{
    const std::pair<PictureFormat, const char*> names[] = {{PictureFormat::Webp, "a WebP"},
                                                           {PictureFormat::Avif, "an AVIF"},
                                                           {PictureFormat::Heic, "a HEIC"},
                                                           {PictureFormat::Svg, "an SVG"}};
    for (const auto& [format, named] : names)
        EXPECT_EQ(PictureFormatWithArticle(format), named);
    const Bytes unknown = BytesOf("no picture at all, just words");
    EXPECT_TRUE(MessageHas(LoadBytes(unknown).message, "CUR, WebP, AVIF, HEIC, SVG)"));
}

} // namespace
