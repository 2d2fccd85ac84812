// Pictures stored turned: a 3 x 2 picture of six colours, stored as JPEG, PNG, WebP and TIFF
// with each of the eight orientations, is read as it is shown (its header's size turned,
// its pixels where the orientation puts them), both when decoded whole and through the
// entry point that streams rows; broken EXIF data leaves the picture as stored; HEIF
// pictures are turned by the file's own rotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <webp/encode.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "picture/byte_source.h"
#include "picture/format_recognition.h"
#include "picture/picture_input.h"
#include "picture/picture_loading.h"
#include "jpeg_test_pictures.h"
#include "loading_comparison.h"
#include "png_test_pictures.h"
#include "tiff_test_pictures.h"

namespace {

// ---- The picture and how each orientation shows it ----------------------------------------

struct Colour {
    char letter;
    unsigned char r, g, b, alpha;
};

// Stored rows "ABC" and "DEF".
const Colour kColours[6] = {
    {'A', 255, 0, 0, 250},   {'B', 0, 255, 0, 200},     {'C', 0, 0, 255, 150},
    {'D', 255, 255, 255, 100}, {'E', 0, 0, 0, 50}, {'F', 255, 255, 0, 0},
};
constexpr int kStoredWidth = 3;
constexpr int kStoredHeight = 2;

struct OrientationCase {
    int orientation;
    const char* shown; // rows from the top, each from the left
};

const OrientationCase kOrientations[] = {
    {1, "ABC/DEF"},   {2, "CBA/FED"},   {3, "FED/CBA"},   {4, "DEF/ABC"},
    {5, "AD/BE/CF"},  {6, "DA/EB/FC"},  {7, "FC/EB/DA"},  {8, "CF/BE/AD"},
};

// The stored pixels, each a `block` x `block` square, as RGB or RGBA.
std::vector<unsigned char> StoredPixels(int block, bool withAlpha)
{
    const int channels = withAlpha ? 4 : 3;
    const int width = kStoredWidth * block;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < kStoredHeight * block; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour& c = kColours[(y / block) * kStoredWidth + x / block];
            const unsigned char all[4] = {c.r, c.g, c.b, c.alpha};
            pixels.insert(pixels.end(), all, all + channels);
        }
    return pixels;
}

// The letters of `image`, read at the middle of each `block` x `block` square: the colour
// within `tolerance` of the pixel (and of its alpha when `withAlpha`), or '?'.
std::string ShownLetters(const wxImage& image, int block, int tolerance, bool withAlpha)
{
    std::string letters;
    for (int y = block / 2; y < image.GetHeight(); y += block) {
        if (!letters.empty())
            letters += '/';
        for (int x = block / 2; x < image.GetWidth(); x += block) {
            const unsigned char* p = image.GetData() + (static_cast<size_t>(y) * image.GetWidth() + x) * 3;
            char letter = '?';
            for (const Colour& c : kColours) {
                const int distance = std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b);
                const bool alphaMatches = !withAlpha || (image.HasAlpha() && image.GetAlpha(x, y) == c.alpha);
                if (distance <= tolerance && alphaMatches)
                    letter = c.letter;
            }
            letters += letter;
        }
    }
    return letters;
}

// ---- EXIF data ---------------------------------------------------------------------------

struct ExifEntry {
    uint16_t tag, type;
    uint32_t count;
    uint16_t value;
};

void PutNumber(std::string& out, uint32_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// A TIFF-structured block with one directory of `entries` at `directoryAt`.
std::string ExifBlock(const std::vector<ExifEntry>& entries, bool bigEndian = false, uint32_t directoryAt = 8)
{
    std::string out = bigEndian ? "MM" : "II";
    PutNumber(out, 42, 2, bigEndian);
    PutNumber(out, directoryAt, 4, bigEndian);
    if (directoryAt == 8) {
        PutNumber(out, static_cast<uint32_t>(entries.size()), 2, bigEndian);
        for (const ExifEntry& e : entries) {
            PutNumber(out, e.tag, 2, bigEndian);
            PutNumber(out, e.type, 2, bigEndian);
            PutNumber(out, e.count, 4, bigEndian);
            PutNumber(out, e.value, 2, bigEndian);
            PutNumber(out, 0, 2, bigEndian);
        }
        PutNumber(out, 0, 4, bigEndian);
    }
    return out;
}

constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;

std::string OrientationBlock(int orientation, bool bigEndian = false)
{
    return ExifBlock({{0x0112, kShort, 1, static_cast<uint16_t>(orientation)}}, bigEndian);
}

const std::string kExifMark("Exif\0\0", 6);

// ---- The pictures --------------------------------------------------------------------------

constexpr int kJpegBlock = 16;

std::string Jpeg(const std::string& app1Payload)
{
    JpegOptions o;
    o.width = kStoredWidth * kJpegBlock;
    o.height = kStoredHeight * kJpegBlock;
    o.quality = 100;
    o.sampling = JpegSampling::H1V1;
    const std::string plain = EncodeJpegOf(o, StoredPixels(kJpegBlock, false));
    return app1Payload.empty() ? plain : WithSegmentAfterStart(plain, 0xE1, app1Payload);
}

std::string JpegTurned(int orientation, bool bigEndian)
{
    return Jpeg(kExifMark + OrientationBlock(orientation, bigEndian));
}

std::string Png(int orientation, bool withAlpha)
{
    wxImage image(kStoredWidth, kStoredHeight);
    const std::vector<unsigned char> rgba = StoredPixels(1, true);
    if (withAlpha)
        image.SetAlpha();
    for (int i = 0; i < kStoredWidth * kStoredHeight; ++i) {
        std::memcpy(image.GetData() + i * 3, &rgba[i * 4], 3);
        if (withAlpha)
            image.GetAlpha()[i] = rgba[i * 4 + 3];
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, wxBITMAP_TYPE_PNG))
        return std::string();
    std::string png(stream.GetLength(), '\0');
    stream.CopyTo(&png[0], png.size());
    // An eXIf chunk right after the header chunk.
    const std::string data = OrientationBlock(orientation);
    std::string chunk;
    PutNumber(chunk, static_cast<uint32_t>(data.size()), 4, true);
    chunk += "eXIf" + data + std::string(4, '\0');
    png.insert(33, chunk);
    FixPngChunkCrc(png, PngChunk{33, data.size(), "eXIf"});
    return png;
}

std::string RiffChunk(const std::string& type, const std::string& data)
{
    std::string chunk = type;
    PutNumber(chunk, static_cast<uint32_t>(data.size()), 4, false);
    chunk += data;
    if (data.size() % 2 == 1)
        chunk += '\0';
    return chunk;
}

// A lossless WebP in the extended layout, its EXIF chunk after the picture data.
std::string Webp(int orientation, const std::string& exifPrefix = std::string())
{
    const std::vector<unsigned char> rgb = StoredPixels(1, false);
    uint8_t* encoded = nullptr;
    const size_t size = WebPEncodeLosslessRGB(rgb.data(), kStoredWidth, kStoredHeight, kStoredWidth * 3, &encoded);
    const std::string simple(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    if (size < 20 || simple.compare(12, 4, "VP8L") != 0)
        return std::string();
    std::string vp8x(1, '\x08'); // EXIF flag
    vp8x += std::string(3, '\0');
    PutNumber(vp8x, kStoredWidth - 1, 3, false);
    PutNumber(vp8x, kStoredHeight - 1, 3, false);
    const std::string body = "WEBP" + RiffChunk("VP8X", vp8x) + simple.substr(12) +
                             RiffChunk("EXIF", exifPrefix + OrientationBlock(orientation, true));
    std::string file = "RIFF";
    PutNumber(file, static_cast<uint32_t>(body.size()), 4, false);
    return file + body;
}

std::string Tiff(int orientation)
{
    TiffLayout layout;
    layout.width = kStoredWidth;
    layout.height = kStoredHeight;
    layout.orientation = static_cast<uint16_t>(orientation);
    layout.strips = {StoredPixels(1, false)};
    const Bytes bytes = WriteTiff(layout);
    return std::string(bytes.begin(), bytes.end());
}

PictureHeader HeaderOf(const std::string& bytes)
{
    MemoryByteSource source(bytes.data(), bytes.size());
    return ReadPictureHeader(source);
}

// The picture through the entry point: the window's and the command line's way in.
PictureLoadResult Opened(const std::string& bytes)
{
    PictureOpening opening = OpenPictureBytes(bytes, "turned");
    return FinishOpening(opening);
}

struct Maker {
    const char* name;
    std::string (*make)(int orientation);
    int block;
    int tolerance;
    bool withAlpha;
};

const Maker kMakers[] = {
    {"JPEG, little-endian EXIF", [](int o) { return JpegTurned(o, false); }, kJpegBlock, 40, false},
    {"JPEG, big-endian EXIF", [](int o) { return JpegTurned(o, true); }, kJpegBlock, 40, false},
    {"PNG", [](int o) { return Png(o, false); }, 1, 0, false},
    {"PNG with alpha", [](int o) { return Png(o, true); }, 1, 0, true},
    {"WebP", [](int o) { return Webp(o); }, 1, 0, false},
    {"WebP, EXIF data after Exif\\0\\0", [](int o) { return Webp(o, kExifMark); }, 1, 0, false},
    {"TIFF", Tiff, 1, 0, false},
};

// ---- Tests ---------------------------------------------------------------------------------

TEST(PictureOrientation, EveryFormatShowsTheStoredPixelsWhereTheOrientationPutsThem)
{
    for (const Maker& maker : kMakers) {
        for (const OrientationCase& c : kOrientations) {
            SCOPED_TRACE(std::string(maker.name) + ", orientation " + std::to_string(c.orientation));
            const std::string bytes = maker.make(c.orientation);
            ASSERT_FALSE(bytes.empty());
            const bool sidesSwap = c.orientation >= 5;
            const int width = (sidesSwap ? kStoredHeight : kStoredWidth) * maker.block;
            const int height = (sidesSwap ? kStoredWidth : kStoredHeight) * maker.block;

            const PictureHeader header = HeaderOf(bytes);
            ASSERT_EQ(header.status, HeaderStatus::Ok) << header.problem;
            EXPECT_EQ(header.orientation, c.orientation);
            EXPECT_EQ(header.width, width);
            EXPECT_EQ(header.height, height);

            const PictureLoadResult whole = LoadPictureFromMemory(bytes.data(), bytes.size(), "turned");
            ASSERT_TRUE(whole.IsOk()) << Utf8(whole.message);
            EXPECT_TRUE(whole.warning.empty()) << Utf8(whole.warning);
            ASSERT_EQ(whole.image.GetWidth(), width);
            ASSERT_EQ(whole.image.GetHeight(), height);
            EXPECT_EQ(ShownLetters(whole.image, maker.block, maker.tolerance, maker.withAlpha), c.shown);

            EXPECT_TRUE(SameResult(Opened(bytes), whole));
        }
    }
}

// The size figures before decoding are those of the shown picture: a picture refused as too
// large is named by its shown size.
TEST(PictureOrientation, APictureTooLargeIsNamedByItsShownSize)
{
    PictureLimits limits;
    limits.maxSide = kStoredHeight * kJpegBlock + 1; // the stored height fits, the shown one does not
    const std::string bytes = JpegTurned(6, false);
    PictureOpening opening = OpenPictureBytes(bytes, "tall.jpg", limits);
    EXPECT_EQ(opening.status, PictureLoadStatus::TooLarge);
    EXPECT_NE(opening.error.find("is 32 x 48 pixels"), std::string::npos) << opening.error;
}

// Broken, hostile or merely unusual EXIF data in a JPEG: read when it is sound, otherwise
// the picture is shown as stored.
TEST(PictureOrientation, EveryFieldOfTheExifDataIsCheckedBeforeItIsBelieved)
{
    const ExifEntry turnRight = {0x0112, kShort, 1, 6};
    const ExifEntry maker = {0x010F, 2, 4, 0x4142};
    // A segment that ends inside its Orientation entry, the rest of which follows it in
    // the file (bytes the decoder skips).
    const std::string whole = kExifMark + ExifBlock({maker, turnRight});
    const size_t cutAt = whole.size() - 4 - 6;
    struct ExifCase {
        const char* name;
        std::string payload;
        int orientation;
        std::string afterSegment = std::string();
    };
    const ExifCase cases[] = {
        {"after another entry", kExifMark + ExifBlock({maker, turnRight}), 6},
        {"big-endian, after another entry", kExifMark + ExifBlock({maker, turnRight}, true), 6},
        {"no Orientation entry", kExifMark + ExifBlock({maker}), 1},
        {"value 0", kExifMark + ExifBlock({{0x0112, kShort, 1, 0}}), 1},
        {"value 9", kExifMark + ExifBlock({{0x0112, kShort, 1, 9}}), 1},
        {"a LONG value", kExifMark + ExifBlock({{0x0112, kLong, 1, 6}}), 1},
        {"two values", kExifMark + ExifBlock({{0x0112, kShort, 2, 6}}), 1},
        {"directory past the end", kExifMark + ExifBlock({turnRight}, false, 4000), 1},
        {"directory at the largest offset", kExifMark + ExifBlock({turnRight}, false, 0xFFFFFFFF), 1},
        {"byte orders mixed", kExifMark + "IM" + OrientationBlock(6).substr(2), 1},
        {"not 42", kExifMark + "II\x2B" + OrientationBlock(6).substr(3), 1},
        {"no Exif mark", OrientationBlock(6), 1},
        {"the block cut inside its header", kExifMark + OrientationBlock(6).substr(0, 5), 1},
        {"the segment ends inside the entry", whole.substr(0, cutAt), 1, whole.substr(cutAt)},
    };
    for (const ExifCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = Jpeg(c.payload);
        bytes.insert(2 + 4 + c.payload.size(), c.afterSegment);
        const PictureHeader header = HeaderOf(bytes);
        ASSERT_EQ(header.status, HeaderStatus::Ok) << header.problem;
        EXPECT_EQ(header.orientation, c.orientation);
        const PictureLoadResult result = Opened(bytes);
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        EXPECT_EQ(ShownLetters(result.image, kJpegBlock, 40, false),
                  c.orientation == 6 ? "DA/EB/FC" : "ABC/DEF");
    }
}

// libheif turns a HEIF picture by its rotation property itself; the EXIF orientation of a
// HEIF file is never applied on top.
TEST(PictureOrientation, HeifPicturesAreTurnedByTheirRotationProperty)
{
    const PictureLoadResult png = LoadPicture(TestPicturePath("drawing.png"));
    ASSERT_TRUE(png.IsOk()) << Utf8(png.message);
    const std::string heic = ReadWholeFile(TestPicturePath("drawing.heic"));
    // Its last property, a 16-byte pixi box associated with the primary picture as
    // essential, becomes an irot box of the same size (the angle byte, then padding).
    const size_t pixi = heic.find("pixi");
    ASSERT_NE(pixi, std::string::npos);
    ASSERT_EQ(static_cast<unsigned char>(heic[pixi - 1]), 16);
    struct RotationCase {
        int quarterTurnsAnticlockwise;
        wxImage expected;
    };
    const RotationCase cases[] = {
        {1, png.image.Rotate90(false)},
        {2, png.image.Rotate180()},
        {3, png.image.Rotate90(true)},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.quarterTurnsAnticlockwise);
        std::string turned = heic;
        turned.replace(pixi, 12, std::string("irot") + static_cast<char>(c.quarterTurnsAnticlockwise) +
                                     std::string(7, '\0'));
        const PictureHeader header = HeaderOf(turned);
        ASSERT_EQ(header.status, HeaderStatus::Ok) << header.problem;
        EXPECT_EQ(header.orientation, 1);
        EXPECT_EQ(header.width, c.expected.GetWidth());
        EXPECT_EQ(header.height, c.expected.GetHeight());
        const PictureLoadResult result = Opened(turned);
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        ASSERT_EQ(result.image.GetWidth(), c.expected.GetWidth());
        ASSERT_EQ(result.image.GetHeight(), c.expected.GetHeight());
        double total = 0;
        const size_t samples = static_cast<size_t>(c.expected.GetWidth()) * c.expected.GetHeight() * 3;
        for (size_t i = 0; i < samples; ++i)
            total += std::abs(int{result.image.GetData()[i]} - int{c.expected.GetData()[i]});
        EXPECT_LE(total / static_cast<double>(samples), 4.0);
    }
}

} // namespace
