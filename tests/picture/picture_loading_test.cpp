// Loading pictures for conversion: files that are no pictures, pictures of every format
// the loader reads (the format found from the bytes, never from the name), hostile
// headers refused before anything is decoded, and the conversion of what loads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/palette.h>

#include "../../fuzz/load_and_convert_input.h"
#include "engine/conversion_run.h"
#include "picture/picture_input.h"
#include "picture/picture_loading.h"
#include "loading_comparison.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string SourceDir()
{
    std::string file = __FILE__;
    return file.substr(0, file.find_last_of('/'));
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
Bytes Le16(unsigned v) { return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}; }
Bytes Le32(uint32_t v) { return Concat({Le16(v & 0xFFFF), Le16(v >> 16)}); }
Bytes Be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes Be32(uint32_t v) { return Concat({Be16(v >> 16), Be16(v & 0xFFFF)}); }
Bytes Zeros(size_t n) { return Bytes(n, 0); }

class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/krevo-loading-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Rgb {
    int r, g, b;
};

// Top left red, top right green, bottom left blue, bottom right white.
Rgb QuadrantColour(int x, int y, int width, int height)
{
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!right && !bottom)
        return {255, 0, 0};
    if (right && !bottom)
        return {0, 255, 0};
    if (!right && bottom)
        return {0, 0, 255};
    return {255, 255, 255};
}

wxImage MakeQuadrants(int width, int height)
{
    wxImage image(width, height);
    // The palette lets the GIF writer take the picture; the other writers ignore it.
    const unsigned char red[] = {255, 0, 0, 255}, green[] = {0, 255, 0, 255}, blue[] = {0, 0, 255, 255};
    image.SetPalette(wxPalette(4, red, green, blue));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = QuadrantColour(x, y, width, height);
            image.SetRGB(x, y, c.r, c.g, c.b);
        }
    return image;
}

::testing::AssertionResult PixelNear(const wxImage& image, int x, int y, Rgb want, int tolerance)
{
    const Rgb got{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << ","
                                         << got.b << ", expected " << want.r << "," << want.g << "," << want.b;
}

// A loaded result holds a picture exactly when it is Ok, and a message exactly when not.
::testing::AssertionResult Consistent(const PictureLoadResult& result)
{
    if (result.IsOk() != result.image.IsOk())
        return ::testing::AssertionFailure() << "status and picture disagree";
    if (result.IsOk() != result.message.empty())
        return ::testing::AssertionFailure() << "status and message disagree: " << Utf8(result.message);
    return ::testing::AssertionSuccess();
}

// One conversion with the window's start settings; returns how many documents it showed.
int ConvertOnce(const wxImage& image, bool border = true, bool blur = false)
{
    RunSettings settings;
    settings.border = border;
    settings.blur = blur;
    ShownDocuments shown;
    ConvertPicture(image, settings, 1, shown);
    return shown.count;
}

// ---- Files that are no pictures ------------------------------------------------------

struct FileCase {
    const char* name;
    std::function<std::string(const TempDir&)> make; // returns the path to load
    PictureLoadStatus status;
    const char* messageWord; // a word the message must hold besides the path
};

TEST(PictureLoadingFiles, FilesThatAreNoPicturesGetTheirOwnStatusAndAMessageNamingThem)
{
    const FileCase cases[] = {
        {"missing file", [](const TempDir& d) { return d.Path("missing.png"); }, PictureLoadStatus::NotFound,
         "exist"},
        {"folder", [](const TempDir& d) {
             const std::string path = d.Path("folder.png");
             mkdir(path.c_str(), 0700);
             return path;
         },
         PictureLoadStatus::NotAFile, "folder"},
        {"zero-byte file", [](const TempDir& d) {
             const std::string path = d.Path("empty.png");
             WriteBytes(path, {});
             return path;
         },
         PictureLoadStatus::NotAPicture, "empty"},
        {"text named .png", [](const TempDir& d) {
             const std::string path = d.Path("notes.png");
             WriteBytes(path, Text("Shopping list: bread, milk.\n"));
             return path;
         },
         PictureLoadStatus::NotAPicture, "not a picture"},
        {"device", [](const TempDir&) { return std::string("/dev/zero"); }, PictureLoadStatus::NotAFile,
         "regular"},
        {"named pipe", [](const TempDir& d) {
             const std::string path = d.Path("pipe.png");
             mkfifo(path.c_str(), 0600);
             return path;
         },
         PictureLoadStatus::NotAFile, "regular"},
        {"loop of symbolic links", [](const TempDir& d) {
             const std::string path = d.Path("loop.png");
             symlink(path.c_str(), path.c_str());
             return path;
         },
         PictureLoadStatus::NotAFile, "loop of symbolic links"},
        {"link to nothing", [](const TempDir& d) {
             const std::string path = d.Path("dangling.png");
             symlink(d.Path("gone.png").c_str(), path.c_str());
             return path;
         },
         PictureLoadStatus::NotFound, "link to a file that does not exist"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = c.make(dir);
        const PictureLoadResult result = LoadPicture(wxString::FromUTF8(path.c_str()));
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(Consistent(result));
        EXPECT_NE(Utf8(result.message).find(path), std::string::npos) << Utf8(result.message);
        EXPECT_NE(Utf8(result.message).find(c.messageWord), std::string::npos) << Utf8(result.message);
    }
}

// ---- Pictures of every format the library writes -----------------------------------

struct WrittenFormat {
    const char* name;
    wxBitmapType type;
    PictureFormat format;
    bool lossless;
};

const WrittenFormat kWrittenFormats[] = {
    {"PNG", wxBITMAP_TYPE_PNG, PictureFormat::Png, true},   {"JPEG", wxBITMAP_TYPE_JPEG, PictureFormat::Jpeg, false},
    {"BMP", wxBITMAP_TYPE_BMP, PictureFormat::Bmp, true},   {"TIFF", wxBITMAP_TYPE_TIFF, PictureFormat::Tiff, true},
    {"PNM", wxBITMAP_TYPE_PNM, PictureFormat::Pnm, true},   {"PCX", wxBITMAP_TYPE_PCX, PictureFormat::Pcx, true},
    {"TGA", wxBITMAP_TYPE_TGA, PictureFormat::Tga, true},   {"GIF", wxBITMAP_TYPE_GIF, PictureFormat::Gif, true},
    // The icon writer keeps white for its transparency mask and stores a colour near it.
    {"ICO", wxBITMAP_TYPE_ICO, PictureFormat::Ico, false},
};

// Sizes from a single pixel to pictures narrower or lower than a cell (20 pixels).
const wxSize kSmallSizes[] = {{1, 1}, {7, 5}, {19, 19}, {1, 40}, {40, 1}, {33, 21}};

TEST(PictureLoadingFormats, EveryWrittenFormatLoadsFromAFileWithAMisleadingNameAndConverts)
{
    TempDir dir;
    for (const WrittenFormat& f : kWrittenFormats) {
        for (const wxSize& size : kSmallSizes) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(size.x) + "x" + std::to_string(size.y));
            const wxImage source = MakeQuadrants(size.x, size.y);
            const std::string path = dir.Path("picture.dat");
            ASSERT_TRUE(source.SaveFile(path, f.type));
            const PictureLoadResult result = LoadPicture(path);
            ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
            EXPECT_TRUE(Consistent(result));
            EXPECT_EQ(result.format, f.format);
            ASSERT_EQ(result.image.GetWidth(), size.x);
            ASSERT_EQ(result.image.GetHeight(), size.y);
            if (f.lossless) {
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        ASSERT_TRUE(PixelNear(result.image, x, y, QuadrantColour(x, y, size.x, size.y), 0));
            }
            EXPECT_GE(ConvertOnce(result.image, true), 1);
            EXPECT_GE(ConvertOnce(result.image, false, true), 1);
        }
    }
}

// Every cut of a file ends either in a picture or in a message; the library's partial
// decoders never run past the data.
TEST(PictureLoadingFormats, CutShortFilesLoadPartlyOrFailWithAMessage)
{
    TempDir dir;
    for (const WrittenFormat& f : kWrittenFormats) {
        const std::string path = dir.Path("whole");
        ASSERT_TRUE(MakeQuadrants(40, 30).SaveFile(path, f.type));
        const Bytes whole = ReadBytes(path);
        for (size_t keep : {whole.size() / 4, whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(std::string(f.name) + " cut to " + std::to_string(keep) + " bytes");
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
            const PictureLoadResult result = LoadPictureFromMemory(cut.data(), cut.size(), "cut");
            EXPECT_TRUE(Consistent(result));
            if (result.IsOk()) {
                EXPECT_EQ(result.image.GetWidth(), 40);
                EXPECT_EQ(result.image.GetHeight(), 30);
                EXPECT_GE(ConvertOnce(result.image), 1);
            } else {
                EXPECT_EQ(result.status, PictureLoadStatus::NotAPicture) << Utf8(result.message);
                EXPECT_NE(Utf8(result.message).find("\"cut\""), std::string::npos);
            }
        }
    }
}

// ---- Fixtures drawn with known colours ------------------------------------------------

struct Probe {
    int x, y;
    Rgb colour;
};

struct FixtureCase {
    const char* file;
    PictureFormat format;
    int width, height;
    std::vector<Probe> probes;
};

TEST(PictureLoadingFixtures, PalettePictures16BitGrayAndTheFirstFrameOfAnAnimationLoadTheirColours)
{
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const Rgb black{0, 0, 0}, half{128, 128, 128}, quarter{64, 64, 64};
    const FixtureCase cases[] = {
        {"quadrants-palette.png", PictureFormat::Png, 16, 16,
         {{2, 2, red}, {12, 2, green}, {2, 12, blue}, {12, 12, white}}},
        {"quadrants-gray16.png", PictureFormat::Png, 16, 16,
         {{2, 2, black}, {12, 2, half}, {2, 12, quarter}, {12, 12, white}}},
        {"quadrants-gray16.tif", PictureFormat::Tiff, 16, 16,
         {{2, 2, black}, {12, 2, half}, {2, 12, quarter}, {12, 12, white}}},
        // The second frame is all black.
        {"two-frames.gif", PictureFormat::Gif, 16, 16, {{2, 2, red}, {12, 2, green}, {2, 12, blue}, {12, 12, white}}},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureLoadResult result = LoadPicture(TestPicturePath(c.file));
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        EXPECT_EQ(result.format, c.format);
        ASSERT_EQ(result.image.GetWidth(), c.width);
        ASSERT_EQ(result.image.GetHeight(), c.height);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(PixelNear(result.image, p.x, p.y, p.colour, 1));
        EXPECT_GE(ConvertOnce(result.image), 1);
    }
}

TEST(PictureLoadingFixtures, AlphaIsKeptForTheConversionToFlatten)
{
    const PictureLoadResult result = LoadPicture(TestPicturePath("half-transparent.png"));
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    ASSERT_TRUE(result.image.HasAlpha());
    EXPECT_EQ(result.image.GetAlpha(2, 2), 255);
    EXPECT_EQ(result.image.GetAlpha(12, 2), 0);
    EXPECT_GE(ConvertOnce(result.image), 1);
}

// The part of a cut-short GIF that its data does not reach is white, the same on every
// load, and the warning says how much is missing (gif_decoding_test.cpp has the rules).
TEST(PictureLoadingFixtures, TheUnreachedPartOfACutShortGifIsWhite)
{
    const Bytes whole = ReadBytes(TestPicturePath("black.gif"));
    ASSERT_GT(whole.size(), 60u);
    // Header, colour table and descriptor stay; the data loses its second half.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3));
    const PictureLoadResult first = LoadPictureFromMemory(cut.data(), cut.size(), "cut");
    ASSERT_TRUE(first.IsOk()) << Utf8(first.message);
    EXPECT_TRUE(PixelNear(first.image, 0, 0, {0, 0, 0}, 0));
    EXPECT_TRUE(PixelNear(first.image, 63, 63, {255, 255, 255}, 0));
    EXPECT_NE(Utf8(first.warning).find("\"cut\" is cut short: "), std::string::npos) << Utf8(first.warning);
    const PictureLoadResult second = LoadPictureFromMemory(cut.data(), cut.size(), "cut");
    ASSERT_TRUE(second.IsOk());
    EXPECT_EQ(0, std::memcmp(first.image.GetData(), second.image.GetData(), 64 * 64 * 3));
}

// ---- Headers that claim huge pictures -------------------------------------------------

Bytes PngHeader(uint32_t width, uint32_t height, unsigned char depth = 8, unsigned char colourType = 2)
{
    return Concat({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Be32(13), Text("IHDR"), Be32(width), Be32(height),
                   {depth, colourType, 0, 0, 0}, Be32(0)});
}

Bytes JpegHeader(unsigned width, unsigned height)
{
    return Concat({{0xFF, 0xD8, 0xFF, 0xC0}, Be16(17), {8}, Be16(height), Be16(width),
                   {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}, {0xFF, 0xD9}});
}

// A one-frame GIF of the given size whose data is a clear code and an end code.
Bytes GifPicture(unsigned width, unsigned height, int codeSize = 2, Bytes data = {0x01, 0x2C, 0x00})
{
    return Concat({Text("GIF89a"), Le16(width), Le16(height), {0x80, 0, 0}, {0, 0, 0, 255, 255, 255}, {0x2C},
                   Le16(0), Le16(0), Le16(width), Le16(height), {0}, {static_cast<unsigned char>(codeSize)}, data,
                   {0x3B}});
}

Bytes BmpHeader(int32_t width, int32_t height, unsigned bits = 24, uint32_t compression = 0, uint32_t colours = 0)
{
    const uint32_t paletteBytes = bits <= 8 ? 4 * (colours ? colours : (1u << bits)) : 0;
    return Concat({Text("BM"), Le32(0), Le32(0), Le32(54 + paletteBytes), Le32(40), Le32(static_cast<uint32_t>(width)),
                   Le32(static_cast<uint32_t>(height)), Le16(1), Le16(bits), Le32(compression), Le32(0), Le32(0),
                   Le32(0), Le32(colours), Le32(0)});
}

Bytes TiffHeader(uint32_t width, uint32_t height)
{
    return Concat({Text("II"), Le16(42), Le32(8), Le16(2), Le16(256), Le16(4), Le32(1), Le32(width), Le16(257),
                   Le16(4), Le32(1), Le32(height), Le32(0)});
}

Bytes TgaHeader(unsigned width, unsigned height, int mapType = 0, int imageType = 2, unsigned mapStart = 0,
                unsigned mapLength = 0)
{
    return Concat({{0, static_cast<unsigned char>(mapType), static_cast<unsigned char>(imageType)}, Le16(mapStart),
                   Le16(mapLength), {static_cast<unsigned char>(mapLength ? 24 : 0)}, Le16(0), Le16(0), Le16(width),
                   Le16(height), {24, 0}});
}

Bytes PcxHeader(unsigned xMax, unsigned yMax, unsigned bytesPerLine, unsigned xMin = 0)
{
    Bytes header = Concat({{0x0A, 5, 1, 8}, Le16(xMin), Le16(0), Le16(xMax), Le16(yMax), Zeros(128 - 12)});
    header[65] = 3;
    header[66] = static_cast<unsigned char>(bytesPerLine);
    header[67] = static_cast<unsigned char>(bytesPerLine >> 8);
    return header;
}

// An icon whose one entry holds `picture` (a PNG or a bitmap header).
Bytes Icon(const Bytes& picture)
{
    return Concat({Le16(0), Le16(1), Le16(1), {0, 0, 0, 0}, Le16(1), Le16(32), Le32(static_cast<uint32_t>(picture.size())),
                   Le32(22), picture});
}

struct HeaderCase {
    const char* name;
    Bytes bytes;
    PictureLoadStatus status;
    const char* messagePart;
};

std::vector<HeaderCase> HugeHeaderCases()
{
    return {
        {"PNG 100000 x 100000", PngHeader(100000, 100000), PictureLoadStatus::TooLarge, "100000 x 100000"},
        {"PNG 70000 x 10, over the side limit", PngHeader(70000, 10), PictureLoadStatus::TooLarge, "70000 x 10"},
        {"JPEG 65535 x 65535", JpegHeader(65535, 65535), PictureLoadStatus::TooLarge, "65535 x 65535"},
        {"GIF 65535 x 65535", GifPicture(65535, 65535), PictureLoadStatus::TooLarge, "65535 x 65535"},
        {"BMP 100000 x 100000", BmpHeader(100000, 100000), PictureLoadStatus::TooLarge, "32767 pixels a side"},
        {"BMP 40000 x 1 top-down", BmpHeader(40000, -1), PictureLoadStatus::TooLarge, "40000 x 1"},
        {"TIFF 100000 x 100000", TiffHeader(100000, 100000), PictureLoadStatus::TooLarge, "100000 x 100000"},
        {"PNM 100000 x 100000", Text("P6\n100000 100000\n255\n"), PictureLoadStatus::TooLarge, "100000 x 100000"},
        {"TGA 65535 x 65535", TgaHeader(65535, 65535), PictureLoadStatus::TooLarge, "65535 x 65535"},
        {"PCX 65535 x 65535", PcxHeader(65534, 65534, 65535), PictureLoadStatus::TooLarge, "65535 x 65535"},
        {"ICO holding a PNG 100000 x 100000", Icon(PngHeader(100000, 100000)), PictureLoadStatus::TooLarge,
         "100000 x 100000"},
    };
}

// A valid kind of picture that the decoders do not read is named as such, not as damage.
TEST(PictureLoadingKinds, TwelveBitJpegIsNamedAsNotSupported)
{
    Bytes jpeg = JpegHeader(40, 30);
    jpeg[6] = 12; // the frame's sample precision
    const PictureLoadResult result = LoadPictureFromMemory(jpeg.data(), jpeg.size(), "deep.jpg");
    EXPECT_EQ(result.status, PictureLoadStatus::NotAPicture);
    EXPECT_NE(Utf8(result.message).find("12-bit JPEG pictures are not supported"), std::string::npos)
        << Utf8(result.message);
    EXPECT_EQ(Utf8(result.message).find("damaged"), std::string::npos) << Utf8(result.message);
}

TEST(PictureLoadingLimits, HugeHeadersAreRefusedQuicklyWithoutAllocatingThePicture)
{
    TempDir dir;
    const long rssBefore = MaxRssKb();
    const auto start = std::chrono::steady_clock::now();
    for (const HeaderCase& c : HugeHeaderCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path("huge.png");
        WriteBytes(path, c.bytes);
        for (const PictureLoadResult& result :
             {LoadPicture(path), LoadPictureFromMemory(c.bytes.data(), c.bytes.size(), "huge")}) {
            EXPECT_EQ(result.status, c.status) << Utf8(result.message);
            EXPECT_TRUE(Consistent(result));
            EXPECT_NE(Utf8(result.message).find(c.messagePart), std::string::npos) << Utf8(result.message);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    // The smallest picture claimed above would take 2 GB decoded.
    EXPECT_LT(MaxRssKb() - rssBefore, 64 * 1024);
}

// The decoding budget counts each format's stored bytes a pixel, read from its header:
// with a budget of one byte every picture is refused, and the message says how many.
TEST(PictureLoadingLimits, TheDecodingBudgetCountsTheStoredBytesOfAPixelInEveryFormat)
{
    Bytes greyJpeg = JpegHeader(20, 20);
    greyJpeg[11] = 1; // one component
    Bytes pcx = Concat({PcxHeader(19, 19, 20), Zeros(64)});
    const struct {
        const char* name;
        Bytes bytes;
        int bytesPerPixel;
    } cases[] = {
        {"PNG 8-bit RGB", PngHeader(20, 20), 3},
        {"PNG 16-bit RGBA", PngHeader(20, 20, 16, 6), 8},
        {"PNG 16-bit grey and alpha", PngHeader(20, 20, 16, 4), 4},
        {"PNG 4-bit palette", PngHeader(20, 20, 4, 3), 1},
        {"JPEG of three components", JpegHeader(20, 20), 3},
        {"JPEG of one component", greyJpeg, 1},
        {"GIF", GifPicture(20, 20), 1},
        {"BMP 24-bit", Concat({BmpHeader(20, 20), Zeros(64)}), 3},
        {"BMP 32-bit", Concat({BmpHeader(20, 20, 32), Zeros(64)}), 4},
        {"BMP 8-bit", Concat({BmpHeader(20, 20, 8), Zeros(1024)}), 1},
        {"PNM P6 up to 65535", Concat({Text("P6\n20 20\n65535\n"), Zeros(64)}), 6},
        {"PNM P5 up to 255", Concat({Text("P5\n20 20\n255\n"), Zeros(64)}), 1},
        {"PNM P3 up to 1000", Text("P3\n20 20\n1000\n0 0 0\n"), 6},
        {"PCX 24-bit", pcx, 3},
        {"TGA 24-bit", Concat({TgaHeader(20, 20), Zeros(64)}), 3},
        {"ICO holding a 16-bit RGBA PNG", Icon(PngHeader(20, 20, 16, 6)), 8},
    };
    PictureLimits oneByte;
    oneByte.maxDecodingBytes = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLoadResult result = CheckPictureInMemory(c.bytes.data(), c.bytes.size(), "budget", oneByte);
        EXPECT_EQ(result.status, PictureLoadStatus::TooLarge) << Utf8(result.message);
        EXPECT_NE(Utf8(result.message).find("20 x 20 pixels stored in " + std::to_string(c.bytesPerPixel) +
                                            " bytes a pixel"),
                  std::string::npos)
            << Utf8(result.message);
    }
}

// At the default budget (512 MB of stored pixels) 16-bit pictures of 100 megapixels are
// refused from their header; the same sizes in 8 bits are not.
TEST(PictureLoadingLimits, SixteenBitPicturesOfAHundredMegapixelsAreOverTheBudget)
{
    const Bytes refused[] = {PngHeader(10000, 10000, 16, 6), PngHeader(10000, 10000, 16, 2),
                             Text("P6\n10000 10000\n65535\n"), Icon(PngHeader(10000, 10000, 16, 6))};
    for (const Bytes& header : refused) {
        const PictureLoadResult result = CheckPictureInMemory(header.data(), header.size(), "deep");
        EXPECT_EQ(result.status, PictureLoadStatus::TooLarge) << Utf8(result.message);
        EXPECT_NE(Utf8(result.message).find("more than the 536 MB a picture may take"), std::string::npos)
            << Utf8(result.message);
    }
    const Bytes accepted[] = {PngHeader(10000, 10000, 8, 6), Text("P6\n10000 10000\n255\n"),
                              PngHeader(9000, 9000, 16, 2)};
    for (const Bytes& header : accepted) {
        const PictureLoadResult result = CheckPictureInMemory(header.data(), header.size(), "deep");
        EXPECT_NE(result.status, PictureLoadStatus::TooLarge) << Utf8(result.message);
    }
}

TEST(PictureLoadingLimits, TheLimitsAreParameters)
{
    const Bytes header = PngHeader(3000, 3000); // 9 megapixels, a header and nothing else
    PictureLimits small;
    small.maxPixels = 4000000;
    const PictureLoadResult refused = LoadPictureFromMemory(header.data(), header.size(), "nine", small);
    EXPECT_EQ(refused.status, PictureLoadStatus::TooLarge);
    EXPECT_NE(Utf8(refused.message).find("4.0 megapixels"), std::string::npos) << Utf8(refused.message);
    // Within the default limit the header passes; the missing data then fails decoding.
    const PictureLoadResult decoded = LoadPictureFromMemory(header.data(), header.size(), "nine");
    EXPECT_EQ(decoded.status, PictureLoadStatus::NotAPicture);
    EXPECT_NE(Utf8(decoded.message).find("could not be decoded"), std::string::npos) << Utf8(decoded.message);
}

TEST(PictureLoadingLimits, A24MegapixelPhotoLoads)
{
    TempDir dir;
    const std::string path = dir.Path("photo.jpg");
    {
        wxImage photo(6000, 4000);
        unsigned char* data = photo.GetData();
        for (size_t i = 0; i < size_t(6000) * 4000 * 3; ++i)
            data[i] = static_cast<unsigned char>((i / 3 % 6000) * 255 / 6000);
        ASSERT_TRUE(photo.SaveFile(path, wxBITMAP_TYPE_JPEG));
    }
    const PictureLoadResult result = LoadPicture(path);
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    EXPECT_EQ(result.image.GetWidth(), 6000);
    EXPECT_EQ(result.image.GetHeight(), 4000);
}

// ---- Headers the library's decoders would trust wrongly --------------------------------

Bytes JpegWithScans(int scans)
{
    Bytes jpeg = JpegHeader(16, 16);
    jpeg.resize(jpeg.size() - 2); // without the end marker
    for (int i = 0; i < scans; ++i) {
        const Bytes scan = Concat({{0xFF, 0xDA}, Be16(8), {1, 1, 0, 0, 63, 0}, {0x00}});
        jpeg.insert(jpeg.end(), scan.begin(), scan.end());
    }
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    return jpeg;
}

std::vector<HeaderCase> UnsafeHeaderCases()
{
    const auto notRead = PictureLoadStatus::NotAPicture;
    return {
        // The decoder divides by the largest sample value; 65536 wraps to 0 in its 16 bits.
        {"PNM largest sample 0", Concat({Text("P5\n2 2\n0\n"), Zeros(4)}), notRead, "damaged"},
        {"PNM largest sample 65536", Concat({Text("P5\n2 2\n65536\n"), Zeros(4)}), notRead, "damaged"},
        // The decoder reads `width` bytes from a line buffer of `bytes per line`.
        {"PCX line shorter than the width", Concat({PcxHeader(99, 0, 10), Zeros(64)}), notRead, "shorter"},
        {"PCX right edge before the left", Concat({PcxHeader(5, 0, 16, 10), Zeros(64)}), notRead, "edge"},
        // The decoder looks colours up in a colour map it did not read, or writes past it.
        {"TGA colour-mapped without a map", Concat({TgaHeader(2, 2, 0, 1), Zeros(16)}), notRead, "colour map"},
        {"TGA map not starting at 0", Concat({TgaHeader(2, 2, 1, 1, 5, 4), Zeros(32)}), notRead, "entry 0"},
        // LZW code sizes above 8 and frames of no width are not GIF pictures.
        {"GIF code size 12", GifPicture(2, 2, 12), notRead, "code size"},
        {"GIF frame of zero width", GifPicture(0, 2), notRead, "width"},
        // Clear code, then code 7 while the next free code is 6: not a single pixel decodes.
        {"GIF code not in the table yet", GifPicture(2, 2, 2, {0x01, 0x3C, 0x00}), notRead, "could not be decoded"},
        {"BMP width 0", Concat({BmpHeader(0, 4), Zeros(16)}), notRead, "width"},
        {"BMP negative width", Concat({BmpHeader(-4, 4), Zeros(16)}), notRead, "width"},
        {"BMP height 0", Concat({BmpHeader(4, 0), Zeros(16)}), notRead, "height"},
        // The decoder's run-length decoding moves outside the picture on hostile data.
        {"BMP RLE8", Concat({BmpHeader(4, 4, 8, 1), Zeros(1024), {0, 2, 255, 255, 0, 1}}), notRead, "RLE"},
        {"ICO bitmap of height 1 (0 after halving)", Icon(Concat({Le32(40), Le32(16), Le32(1), Le16(1), Le16(32),
                                                                  Zeros(24)})),
         notRead, "height"},
        {"ICO palette of one colour for 8 bits", Icon(Concat({Le32(40), Le32(4), Le32(8), Le16(1), Le16(8), Zeros(16),
                                                              Le32(1), Zeros(4), Zeros(64)})),
         notRead, "palette"},
        {"PNG of zero width", PngHeader(0, 10), notRead, "zero"},
        {"TIFF without a height", Concat({Text("II"), Le16(42), Le32(8), Le16(1), Le16(256), Le16(3), Le32(1),
                                          Le32(10), Le32(0)}),
         notRead, "missing"},
        {"JPEG without a frame header", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, notRead, "frame header"},
        {"JPEG in 300 scans", JpegWithScans(300), PictureLoadStatus::TooLarge, "300 scans"},
        // Formats recognised only to be refused.
        {"ANI", Concat({Text("RIFF"), Le32(4), Text("ACON"), Zeros(16)}), notRead, "ANI"},
        {"IFF", Concat({Text("FORM"), Be32(4), Text("ILBM"), Zeros(16)}), notRead, "IFF"},
        {"XPM", Text("/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n"), notRead, "XPM"},
        {"PBM", Concat({Text("P4\n8 1\n"), Zeros(1)}), notRead, "PBM"},
    };
}

TEST(PictureLoadingUnsafeHeaders, HeadersTheDecodersWouldTrustWronglyAreRefusedWithAMessage)
{
    for (const HeaderCase& c : UnsafeHeaderCases()) {
        SCOPED_TRACE(c.name);
        const PictureLoadResult result = LoadPictureFromMemory(c.bytes.data(), c.bytes.size(), "hostile");
        EXPECT_EQ(result.status, c.status) << Utf8(result.message);
        EXPECT_TRUE(Consistent(result));
        EXPECT_NE(Utf8(result.message).find("\"hostile\""), std::string::npos) << Utf8(result.message);
        EXPECT_NE(Utf8(result.message).find(c.messagePart), std::string::npos) << Utf8(result.message);
    }
}

// A BMP that lists fewer palette colours than its pixels use gets a full palette, padded
// with black, before it reaches the decoder.
TEST(PictureLoadingUnsafeHeaders, ABitmapWithAShortPaletteLoadsWithBlackForTheMissingColours)
{
    // 4 x 1 pixels of 8 bits: indices 0, 1, 200, 1 with a palette of red and blue (BGR0).
    const Bytes bmp = Concat({BmpHeader(4, 1, 8, 0, 2), {0, 0, 255, 0, 255, 0, 0, 0}, {0, 1, 200, 1}});
    const PictureLoadResult result = LoadPictureFromMemory(bmp.data(), bmp.size(), "short palette");
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    ASSERT_EQ(result.image.GetWidth(), 4);
    EXPECT_TRUE(PixelNear(result.image, 0, 0, {255, 0, 0}, 0));
    EXPECT_TRUE(PixelNear(result.image, 1, 0, {0, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(result.image, 2, 0, {0, 0, 0}, 0));
    EXPECT_TRUE(PixelNear(result.image, 3, 0, {0, 0, 255}, 0));
}

// The decoder reads PNM headers line by line; the loader hands it a plain header, so the
// other layouts that the format allows load too.
TEST(PictureLoadingUnsafeHeaders, PnmHeadersWithCommentsOrOnOneLineGiveTheSamePixels)
{
    const Bytes pixels = {255, 0, 0, 0, 0, 255};
    const std::string headers[] = {"P6\n2 1\n255\n", "P6 2 1 255\n", "P6\n# made by hand\n2 # width\n1\n255\n",
                                   "P6\t2\r\n1 255 "};
    for (const std::string& header : headers) {
        SCOPED_TRACE(header);
        const Bytes file = Concat({Text(header), pixels});
        const PictureLoadResult result = LoadPictureFromMemory(file.data(), file.size(), "pnm");
        ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
        ASSERT_EQ(result.image.GetWidth(), 2);
        ASSERT_EQ(result.image.GetHeight(), 1);
        EXPECT_TRUE(PixelNear(result.image, 0, 0, {255, 0, 0}, 0));
        EXPECT_TRUE(PixelNear(result.image, 1, 0, {0, 0, 255}, 0));
    }
    const Bytes ascii = Text("P3\n2 1\n15\n15 0 0  0 0 15\n");
    const PictureLoadResult result = LoadPictureFromMemory(ascii.data(), ascii.size(), "ascii");
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    EXPECT_TRUE(PixelNear(result.image, 0, 0, {255, 0, 0}, 0));
    EXPECT_TRUE(PixelNear(result.image, 1, 0, {0, 0, 255}, 0));
}

// ---- Inputs the fuzz target found ------------------------------------------------------

// Each kept input once crashed, leaked or hung; it now loads or fails with a message, and
// what loads converts (the same code path as the fuzz target, fuzz/load_and_convert_input.h).
TEST(PictureLoadingFuzzRegressions, KeptInputsLoadOrFailCleanly)
{
    const wxString folder = wxString::FromUTF8((SourceDir() + "/../../fuzz/regressions").c_str());
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    ASSERT_FALSE(files.empty()) << "no inputs in " << Utf8(folder);
    for (const wxString& file : files) {
        SCOPED_TRACE(Utf8(file));
        const Bytes bytes = ReadBytes(Utf8(file));
        const LoadAndConvertOutcome outcome = RunLoadAndConvert(bytes.data(), bytes.size());
        ASSERT_FALSE(outcome.tooShort);
        EXPECT_TRUE(Consistent(outcome.loaded));
        if (outcome.sizeRefused) {
            EXPECT_EQ(outcome.shownCount, 0);
        } else if (outcome.loaded.IsOk() && !outcome.tooCostly) {
            EXPECT_TRUE(outcome.converted);
            EXPECT_GE(outcome.shownCount, 1);
        }
    }
}

} // namespace

namespace {

// Every seed of the fuzz target is a picture that opens and converts with its settings
// (a seed that stopped loading would leave its format unfuzzed), except the run-length
// BMP, there for the refusal of a kind that is not read.
TEST(PictureLoadingFuzzSeeds, EverySeedOpensAndConverts)
{
    const wxString folder = wxString::FromUTF8((SourceDir() + "/../../fuzz/corpus").c_str());
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    ASSERT_GE(files.size(), 20u) << "no seeds in " << Utf8(folder);
    for (const wxString& file : files) {
        SCOPED_TRACE(Utf8(file));
        const Bytes bytes = ReadBytes(Utf8(file));
        const LoadAndConvertOutcome outcome = RunLoadAndConvert(bytes.data(), bytes.size());
        if (file.EndsWith("seed-rle8.bmp")) {
            EXPECT_NE(Utf8(outcome.loaded.message).find("run-length"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(outcome.loaded.IsOk()) << Utf8(outcome.loaded.message);
        EXPECT_TRUE(outcome.converted);
        EXPECT_GE(outcome.shownCount, 1);
    }
}

} // namespace
