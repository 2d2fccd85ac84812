// The command line on pictures that are damaged, odd or hostile: every one either converts
// (exit 0, a document) or fails with one line naming the problem (exit 1, no document),
// and never crashes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <cstdio>

#include <unistd.h>

#include <wx/image.h>

#include "cli/cli_test_support.h"

namespace {

using krevo_test::ProcessResult;
using krevo_test::ScratchDir;

std::string Chunk(const std::string& type, const std::string& data)
{
    // A PNG chunk with a CRC the decoder accepts.
    auto crc = [](const std::string& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
}

// A PNG whose header claims 100000 x 100000 pixels.
std::string HugePngHeader()
{
    std::string ihdr = std::string("\x00\x01\x86\xA0\x00\x01\x86\xA0\x08\x02\x00\x00\x00", 13);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IEND", "");
}

// A PNG whose header claims 10000 x 10000 pixels of 16-bit RGBA: within the pixel limit,
// over the decoding budget.
std::string DeepPngHeader()
{
    std::string ihdr = std::string("\x00\x00\x27\x10\x00\x00\x27\x10\x10\x06\x00\x00\x00", 13);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr);
}

// A PNG of 100 x 100 pixels, as far as its header goes.
std::string SmallPngHeader()
{
    std::string ihdr = std::string("\x00\x00\x00\x64\x00\x00\x00\x64\x08\x02\x00\x00\x00", 13);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr);
}

struct Expectation {
    std::string file;
    bool converts;
};

TEST(HostilePictures, ConvertOrFailWithOneLineNeverCrash)
{
    ScratchDir dir;
    const std::string data = krevo_test::SourceDir() + "/tests/picture/data/pictures/";

    // A small drawing saved in every format the library writes, and cut-short copies.
    wxImage drawing(37, 23, false);
    drawing.SetRGB(wxRect(0, 0, 37, 23), 255, 255, 255);
    krevo_test::FillEllipse(drawing, 18, 11, 12, 8, 0, 0, 0);
    const char* formats[] = {"png", "jpg", "bmp", "tif", "pcx", "pnm", "ico", "tga"};
    for (const char* ext : formats)
        ASSERT_TRUE(drawing.SaveFile(wxString::FromUTF8((dir / "drawing.").c_str()) + ext)) << ext;
    wxImage tiny(1, 1, false);
    tiny.SetRGB(0, 0, 0, 0, 0);
    ASSERT_TRUE(tiny.SaveFile(wxString::FromUTF8((dir / "tiny.png").c_str())));
    wxImage narrow(7, 60, false);
    narrow.SetRGB(wxRect(0, 0, 7, 60), 10, 10, 10);
    ASSERT_TRUE(narrow.SaveFile(wxString::FromUTF8((dir / "narrow.png").c_str())));
    const std::string png = krevo_test::ReadBytes(dir / "drawing.png");
    const std::string jpeg = krevo_test::ReadBytes(dir / "drawing.jpg");
    ASSERT_GT(png.size(), 40u);
    ASSERT_GT(jpeg.size(), 40u);
    krevo_test::WriteBytes(dir / "truncated.png", png.substr(0, png.size() / 2));
    krevo_test::WriteBytes(dir / "truncated.jpg", jpeg.substr(0, 20));
    krevo_test::WriteBytes(dir / "empty.png", "");
    krevo_test::WriteBytes(dir / "words.png", "not a picture at all\n");
    krevo_test::WriteBytes(dir / "huge.png", HugePngHeader());

    std::vector<Expectation> cases = {
        {dir / "truncated.png", false}, {dir / "truncated.jpg", false}, {dir / "empty.png", false},
        {dir / "words.png", false},     {dir / "huge.png", false},      {dir.Path(), false},
    };
    for (const char* name : {"quadrants-palette.png", "quadrants-gray16.png", "quadrants-gray16.tif",
                             "half-transparent.png", "two-frames.gif", "black-interlaced.gif"})
        cases.push_back({data + name, true});
    for (const char* ext : formats)
        cases.push_back({dir / "drawing." + ext, true});
    cases.push_back({dir / "tiny.png", true});
    cases.push_back({dir / "narrow.png", true});

    for (const Expectation& c : cases) {
        for (const char* border : {"--blur", "--no-border"}) {
            SCOPED_TRACE(c.file + " " + border);
            const std::string out = dir / "out.xhtml";
            const ProcessResult r = krevo_test::RunProgram({"-q", "--no-speed", border, "-o", out, c.file});
            EXPECT_EQ(r.signal, 0);
            if (c.converts) {
                EXPECT_EQ(r.exitCode, 0) << r.err;
                EXPECT_NE(krevo_test::ReadBytes(out).find("</html>"), std::string::npos);
            } else {
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_EQ(krevo_test::Lines(r.err).size(), 1u) << r.err;
                EXPECT_FALSE(krevo_test::PathExists(out));
            }
            std::remove(out.c_str());
        }
    }
}

} // namespace

namespace {

// Endless or enormous inputs are refused at once: by their first bytes when those are no
// picture's, by their size when it is over the cap, by their header when it shows a picture
// too large to decode; never by running out of memory.
TEST(HostileInput, EndlessOrEnormousInputIsRefusedAtOnce)
{
    ScratchDir dir;
    const std::string sparse = dir / "sparse.png";
    const std::string pngLike = dir / "large.png";
    const std::string hugeLike = dir / "huge.png";
    const std::string deepLike = dir / "deep.png";
    {
        std::FILE* f = std::fopen(sparse.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        ASSERT_EQ(::truncate(sparse.c_str(), 40LL << 30), 0);
        // Files of more than 1 GiB after a header: read whole, they would be refused by
        // their size; the header refuses the last two first.
        const std::pair<std::string, std::string> files[] = {
            {pngLike, SmallPngHeader()}, {hugeLike, HugePngHeader()}, {deepLike, DeepPngHeader()}};
        for (const auto& [path, header] : files) {
            f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(header.data(), 1, header.size(), f);
            std::fclose(f);
            ASSERT_EQ(::truncate(path.c_str(), (1LL << 30) + 1), 0);
        }
    }
    struct Case {
        const char* name;
        std::string image;
        std::string input;
        const char* mentioned;
    };
    const Case cases[] = {
        {"zero device", "/dev/zero", "/dev/null", "not a picture"},
        {"zeros on standard input", "-", "/dev/zero", "not a picture"},
        {"sparse 40 GiB file", sparse, "/dev/null", "not a picture"},
        {"a picture's first bytes, over 1 GiB", pngLike, "/dev/null", "larger than 1 GiB"},
        {"a huge picture's header, over 1 GiB", hugeLike, "/dev/null", "100000 x 100000 pixels"},
        {"a huge picture's header on standard input", "-", hugeLike, "100000 x 100000 pixels"},
        {"a deep picture's header, over 1 GiB", deepLike, "/dev/null", "stored in 8 bytes a pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        krevo_test::ProcessRun run;
        run.args = {"-q", "-o", dir / "out.xhtml", c.image};
        run.stdinPath = c.input;
        const ProcessResult r = krevo_test::RunProcess(run);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        ASSERT_NO_FATAL_FAILURE(krevo_test::ExpectOneMessageLine(r.err, {c.mentioned}));
        EXPECT_FALSE(krevo_test::PathExists(dir / "out.xhtml"));
    }
}

} // namespace

namespace {

std::string Le16(unsigned v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Le32(uint32_t v)
{
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// A TIFF of `width` x `height` pixels of `samples` samples of 16 bits in one tiny strip:
// a few hundred bytes that would unpack to gigabytes.
std::string ManySampleTiff(uint32_t width, uint32_t height, unsigned samples)
{
    const uint32_t bitsAt = 8 + 2 + 9 * 12 + 4;
    const uint32_t stripAt = bitsAt + 2 * samples;
    const auto entry = [](unsigned tag, unsigned type, uint32_t count, uint32_t value) {
        return Le16(tag) + Le16(type) + Le32(count) + (type == 3 && count == 1 ? Le16(value) + Le16(0) : Le32(value));
    };
    std::string tiff = std::string("II*\0", 4) + Le32(8) + Le16(9);
    tiff += entry(256, 4, 1, width) + entry(257, 4, 1, height) + entry(258, 3, samples, bitsAt) + entry(259, 3, 1, 1) +
            entry(262, 3, 1, 1) + entry(273, 4, 1, stripAt) + entry(277, 3, 1, samples) + entry(278, 4, 1, height) +
            entry(279, 4, 1, 16);
    tiff += Le32(0);
    for (unsigned i = 0; i < samples; ++i)
        tiff += Le16(16);
    return tiff + std::string(16, '\0');
}

// The memory a picture takes while it is decoded is checked from the header, not only its
// pixel count: a TIFF inside the pixel limit but of 64 samples of 16 bits is refused at once.
TEST(HostileInput, DecompressionBombIsRefusedFromItsHeader)
{
    ScratchDir dir;
    const std::string bomb = dir / "bomb.tif";
    krevo_test::WriteBytes(bomb, ManySampleTiff(10000, 10000, 64));
    const ProcessResult r = krevo_test::RunProgram({"-q", "-o", dir / "out.xhtml", bomb});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_NO_FATAL_FAILURE(krevo_test::ExpectOneMessageLine(r.err, {"TIFF", "10000 x 10000", "128 bytes a pixel"}));
    EXPECT_FALSE(krevo_test::PathExists(dir / "out.xhtml"));
}

} // namespace

namespace {

// An uncompressed picture whose pixel data is missing: refused when none is there,
// converted with a one-line warning saying how much is missing otherwise.
TEST(HostileInput, MissingPixelDataIsNamed)
{
    ScratchDir dir;
    const std::string ppmHeader = "P6\n100 80\n255\n";
    const std::string tgaHeader = std::string("\0\0\2\0\0\0\0\0\0\0\0\0", 12) + Le16(100) + Le16(80) + "\x18\x20";
    struct Case {
        const char* name;
        std::string bytes;
        int exitCode;
        std::vector<std::string> mentioned; // on standard error
    };
    const Case cases[] = {
        {"ppm_no_data", ppmHeader, 1, {"PNM", "no pixel data"}},
        {"ppm_a_quarter_missing", ppmHeader + std::string(18000, '\x40'), 0, {"warning", "cut short", "25%"}},
        {"ppm_complete", ppmHeader + std::string(24000, '\x40'), 0, {}},
        {"tga_no_data", tgaHeader, 1, {"TGA", "no pixel data"}},
        {"tga_half_missing", tgaHeader + std::string(12000, '\x40'), 0, {"warning", "cut short", "50%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        krevo_test::WriteBytes(path, c.bytes);
        const ProcessResult r = krevo_test::RunProgram({"-q", "-o", dir / "out.xhtml", path});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.mentioned.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            ASSERT_NO_FATAL_FAILURE(krevo_test::ExpectOneMessageLine(r.err, c.mentioned));
        }
        EXPECT_EQ(krevo_test::PathExists(dir / "out.xhtml"), c.exitCode == 0);
        std::remove((dir / "out.xhtml").c_str());
    }
}

} // namespace
