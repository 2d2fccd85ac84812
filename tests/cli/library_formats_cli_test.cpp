// The command line on WebP, AVIF, HEIC and SVG pictures: each converts (exit 0, a
// document), from a file and from standard input; a lossless WebP gives the document of
// the PNG it was made from; a cut-short file fails with one line and no document.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/cli_test_support.h"

namespace {

using krevo_test::ProcessResult;
using krevo_test::ScratchDir;

std::string Picture(const std::string& name)
{
    return krevo_test::SourceDir() + "/tests/picture/data/pictures/" + name;
}

TEST(LibraryFormatsCli, EachFormatConvertsFromAFileAndFromStandardInput)
{
    ScratchDir dir;
    krevo_test::WriteBytes(dir / "drawing.svg",
                           "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" "
                           "height=\"48\"><circle cx=\"32\" cy=\"24\" r=\"20\" fill=\"#000\"/></svg>\n");
    for (const std::string& file :
         {Picture("drawing-lossless.webp"), Picture("drawing.avif"), Picture("drawing.heic"), dir / "drawing.svg"}) {
        SCOPED_TRACE(file);
        const std::string fromFile = dir / "file.xhtml";
        const std::string fromInput = dir / "input.xhtml";
        const ProcessResult r = krevo_test::RunProgram({"-q", "-o", fromFile, file});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string document = krevo_test::ReadBytes(fromFile);
        EXPECT_NE(document.find("</html>"), std::string::npos);
        const ProcessResult s = krevo_test::RunProgram({"-q", "-o", fromInput, "-"}, file);
        EXPECT_EQ(s.exitCode, 0) << s.err;
        EXPECT_NE(krevo_test::ReadBytes(fromInput).find("</html>"), std::string::npos);
    }
}

TEST(LibraryFormatsCli, ALosslessWebpGivesTheDocumentOfItsPng)
{
    ScratchDir dir;
    // The same file name for both, in case the document names its picture.
    krevo_test::WriteBytes(dir / "picture", krevo_test::ReadBytes(Picture("drawing.png")));
    ASSERT_EQ(krevo_test::RunProgram({"-q", "-o", dir / "png.xhtml", dir / "picture"}).exitCode, 0);
    krevo_test::WriteBytes(dir / "picture", krevo_test::ReadBytes(Picture("drawing-lossless.webp")));
    ASSERT_EQ(krevo_test::RunProgram({"-q", "-o", dir / "webp.xhtml", dir / "picture"}).exitCode, 0);
    const std::string png = krevo_test::ReadBytes(dir / "png.xhtml");
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(krevo_test::ReadBytes(dir / "webp.xhtml"), png);
}

TEST(LibraryFormatsCli, ACutShortFileFailsWithOneLine)
{
    ScratchDir dir;
    for (const char* name : {"drawing-lossless.webp", "drawing.avif", "drawing.heic"}) {
        SCOPED_TRACE(name);
        const std::string whole = krevo_test::ReadBytes(Picture(name));
        krevo_test::WriteBytes(dir / "cut", whole.substr(0, whole.size() / 2));
        const std::string out = dir / "out.xhtml";
        const ProcessResult r = krevo_test::RunProgram({"-q", "-o", out, dir / "cut"});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_NO_FATAL_FAILURE(krevo_test::ExpectOneMessageLine(r.err, {"damaged"}));
        EXPECT_FALSE(krevo_test::PathExists(out));
    }
}

} // namespace
