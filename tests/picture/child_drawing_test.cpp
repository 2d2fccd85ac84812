// Pictures whose cost their header cannot tell (SVG documents, HEIF grids) are parsed and
// drawn in a child process: small files built to take long or much memory are refused
// with a message naming the limit they passed (the limits set here are small, so that the
// refusal is certain and comes at once), and a reading whose stop is set ends as stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/reading_stop.h"
#include "picture/picture_loading.h"
#include "loading_comparison.h"
#include "support/endless_svg.h"

namespace {

using Bytes = std::vector<unsigned char>;

// ---- Building a HEIF grid -----------------------------------------------------------------

void Put16(Bytes& to, uint32_t v)
{
    to.push_back(static_cast<unsigned char>(v >> 8));
    to.push_back(static_cast<unsigned char>(v));
}

void Put32(Bytes& to, uint32_t v)
{
    Put16(to, v >> 16);
    Put16(to, v & 0xFFFF);
}

void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

Bytes operator+(Bytes first, const Bytes& second)
{
    Append(first, second);
    return first;
}

Bytes Box(const char* type, const Bytes& content)
{
    Bytes box;
    Put32(box, static_cast<uint32_t>(8 + content.size()));
    Append(box, BytesOf(type));
    Append(box, content);
    return box;
}

Bytes FullBox(const char* type, int version, uint32_t flags, const Bytes& content)
{
    Bytes body;
    Put32(body, (static_cast<uint32_t>(version) << 24) | flags);
    Append(body, content);
    return Box(type, body);
}

// The box of `type` first found in `file`, whole (with its size and type).
Bytes FindBox(const Bytes& file, const char* type)
{
    const Bytes name = BytesOf(type);
    const auto at = std::search(file.begin(), file.end(), name.begin(), name.end());
    if (at - file.begin() < 4)
        return {};
    const size_t start = static_cast<size_t>(at - file.begin()) - 4;
    const size_t size = (size_t{file[start]} << 24) | (size_t{file[start + 1]} << 16) |
                        (size_t{file[start + 2]} << 8) | size_t{file[start + 3]};
    if (start + size > file.size())
        return {};
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(start),
                 file.begin() + static_cast<std::ptrdiff_t>(start + size));
}

// A HEIC file whose primary picture is a grid of `rows` x `columns` tiles of 64 x 64
// pixels, every tile the coded picture of drawing.heic (all of them one stretch of data):
// a file of a few kilobytes that libheif decodes tile by tile.
Bytes HeifGrid(uint32_t rows, uint32_t columns)
{
    const Bytes source = FileBytes(TestPicturePath("drawing.heic"));
    const Bytes hvcC = FindBox(source, "hvcC");
    const Bytes mdat = FindBox(source, "mdat");
    EXPECT_FALSE(hvcC.empty());
    EXPECT_GT(mdat.size(), 8u);
    const Bytes tile(mdat.begin() + 8, mdat.end());
    const uint32_t tiles = rows * columns;

    const Bytes ftyp = Box("ftyp", BytesOf(std::string("heic") + std::string(4, '\0') + "mif1heic"));
    const Bytes hdlr = FullBox("hdlr", 0, 0, BytesOf(std::string(4, '\0') + "pict" + std::string(13, '\0')));
    Bytes primary;
    Put16(primary, 1);
    const Bytes pitm = FullBox("pitm", 0, 0, primary);
    Bytes entries;
    Put16(entries, tiles + 1);
    Append(entries, FullBox("infe", 2, 0, [] {
               Bytes e;
               Put16(e, 1);
               Put16(e, 0);
               Append(e, BytesOf(std::string("grid") + '\0'));
               return e;
           }()));
    for (uint32_t i = 0; i < tiles; ++i) {
        Bytes e;
        Put16(e, 2 + i);
        Put16(e, 0);
        Append(e, BytesOf(std::string("hvc1") + '\0'));
        Append(entries, FullBox("infe", 2, 1, e)); // hidden
    }
    const Bytes iinf = FullBox("iinf", 0, 0, entries);
    Bytes dimg;
    Put16(dimg, 1);
    Put16(dimg, tiles);
    for (uint32_t i = 0; i < tiles; ++i)
        Put16(dimg, 2 + i);
    const Bytes iref = FullBox("iref", 0, 0, Box("dimg", dimg));
    Bytes tileSize, gridSize;
    Put32(tileSize, 64);
    Put32(tileSize, 64);
    Put32(gridSize, 64 * columns);
    Put32(gridSize, 64 * rows);
    Bytes properties = hvcC;
    Append(properties, FullBox("ispe", 0, 0, tileSize));
    Append(properties, FullBox("ispe", 0, 0, gridSize));
    Bytes associations;
    Put32(associations, tiles + 1);
    Put16(associations, 1);
    Append(associations, {1, 3}); // the grid: its size
    for (uint32_t i = 0; i < tiles; ++i) {
        Put16(associations, 2 + i);
        Append(associations, {2, 0x81, 2}); // a tile: its coding (essential), its size
    }
    const Bytes iprp = Box("iprp", Box("ipco", properties) + FullBox("ipma", 0, 0, associations));
    Bytes grid = {0, 0, static_cast<unsigned char>(rows - 1), static_cast<unsigned char>(columns - 1)};
    Put16(grid, 64 * columns);
    Put16(grid, 64 * rows);

    // The item locations point into the data box after the meta box, whose size they do
    // not change: built once to measure, once with the offsets.
    auto build = [&](uint32_t dataStart) {
        const uint32_t gridAt = dataStart + 8;
        const uint32_t tileAt = gridAt + static_cast<uint32_t>(grid.size());
        Bytes locations = {0x44, 0x00};
        Put16(locations, tiles + 1);
        auto location = [&](uint32_t item, uint32_t offset, uint32_t length) {
            Put16(locations, item);
            Put16(locations, 0); // data reference
            Put16(locations, 1); // one extent
            Put32(locations, offset);
            Put32(locations, length);
        };
        location(1, gridAt, static_cast<uint32_t>(grid.size()));
        for (uint32_t i = 0; i < tiles; ++i)
            location(2 + i, tileAt, static_cast<uint32_t>(tile.size()));
        Bytes meta = hdlr + pitm + FullBox("iloc", 0, 0, locations) + iinf + iref + iprp;
        return ftyp + FullBox("meta", 0, 0, meta);
    };
    Bytes file = build(static_cast<uint32_t>(build(0).size()));
    Bytes data = grid;
    Append(data, tile);
    Append(file, Box("mdat", data));
    return file;
}

// ---- Costly SVG documents -----------------------------------------------------------------

// A blur over a 2000 x 2000 surface: the drawing holds several surfaces of 16 MB.
const char kBlurredSvg[] =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000"><filter id="f" x="-1" y="-1" )svg"
    R"svg(width="3" height="3"><feGaussianBlur stdDeviation="500"/></filter>)svg"
    R"svg(<rect width="2000" height="2000" filter="url(#f)"/></svg>)svg";

PictureLimits DrawingLimits(int64_t bytes, std::chrono::milliseconds time)
{
    PictureLimits limits;
    limits.maxDrawingBytes = bytes;
    limits.maxDrawingTime = time;
    return limits;
}

TEST(ChildDrawing, CostlyPicturesAreRefusedNamingTheLimitTheyPass)
{
    struct CostlyCase {
        const char* name;
        Bytes bytes;
        PictureLimits limits;
        const char* messagePart;
        PictureFormat format;
    };
    using std::chrono::milliseconds;
    const CostlyCase cases[] = {
        {"blurred SVG", BytesOf(kBlurredSvg), DrawingLimits(8 << 20, milliseconds(60000)),
         "is an SVG picture that takes more than 8 MB of memory to decode", PictureFormat::Svg},
        {"SVG of markers in markers", BytesOf(EndlessSvg()), DrawingLimits(kMaxDrawingBytes, milliseconds(50)),
         "is an SVG picture that takes more than 0.05 s to decode", PictureFormat::Svg},
        // 1600 tiles: libheif decodes them for seconds.
        {"HEIC grid of 40 x 40 tiles", HeifGrid(40, 40), DrawingLimits(kMaxDrawingBytes, milliseconds(50)),
         "is a HEIC picture that takes more than 0.05 s to decode", PictureFormat::Heic},
    };
    for (const CostlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLoadResult result = LoadPictureFromMemory(c.bytes.data(), c.bytes.size(), "costly", c.limits);
        EXPECT_EQ(result.status, PictureLoadStatus::TooLarge) << Utf8(result.message);
        EXPECT_TRUE(MessageHas(result.message, "\"costly\" " + std::string(c.messagePart))) << Utf8(result.message);
        EXPECT_EQ(result.format, c.format);
        EXPECT_FALSE(result.image.IsOk());
    }
}

// The same grid, small enough to draw, comes back whole through the shared memory: the
// tiles in their places (drawing.heic's top left pixel is its red's).
TEST(ChildDrawing, AGridWithinTheLimitsIsDecodedWhole)
{
    const Bytes single = FileBytes(TestPicturePath("drawing.heic"));
    const PictureLoadResult tile = LoadPictureFromMemory(single.data(), single.size(), "tile");
    const Bytes grid = HeifGrid(2, 3);
    const PictureLoadResult result = LoadPictureFromMemory(grid.data(), grid.size(), "grid");
    ASSERT_TRUE(tile.IsOk()) << Utf8(tile.message);
    ASSERT_TRUE(result.IsOk()) << Utf8(result.message);
    ASSERT_EQ(result.image.GetWidth(), 192);
    ASSERT_EQ(result.image.GetHeight(), 128);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {40, 20}, {63, 47}}) {
                SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column) + " at " + std::to_string(x) + "," +
                             std::to_string(y));
                const int gx = column * 64 + x, gy = row * 64 + y;
                EXPECT_NEAR(result.image.GetRed(gx, gy), tile.image.GetRed(x, y), 2);
                EXPECT_NEAR(result.image.GetGreen(gx, gy), tile.image.GetGreen(x, y), 2);
                EXPECT_NEAR(result.image.GetBlue(gx, gy), tile.image.GetBlue(x, y), 2);
            }
        }
    }
}

// A reading of a document that draws for minutes, stopped from another thread, ends as
// stopped (with the default limits, a stop that did not end it would let it run into the
// time limit and be refused as too slow instead).
TEST(ChildDrawing, AStoppedReadingEndsAsStopped)
{
    const Bytes document = BytesOf(EndlessSvg());
    ReadingStop stop;
    PictureLoadResult result;
    std::thread reading([&] {
        const WatchedStop watched(stop);
        result = LoadPictureFromMemory(document.data(), document.size(), "endless");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop.Stop();
    reading.join();
    EXPECT_EQ(result.status, PictureLoadStatus::Stopped) << Utf8(result.message);
    EXPECT_EQ(Utf8(result.message), "Reading \"endless\" was stopped.");
    EXPECT_FALSE(result.image.IsOk());
}

} // namespace
