// The art written as a PNG picture by the command line (-o art.png, --format png) in the
// paste target's line height, and the description (--alt) in the picture, the document and
// the text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "support/png_reading.h"

namespace {

using krevo_test::Lines;
using krevo_test::ProcessResult;
using krevo_test::ReadBytes;
using krevo_test::RunProgram;
using krevo_test::ScratchDir;

struct Scene {
    ScratchDir dir;
    std::string picture;
    Scene()
    {
        picture = dir / "picture.png";
        EXPECT_TRUE(krevo_test::DrawTestPicture(200, 140).SaveFile(picture, wxBITMAP_TYPE_PNG));
    }
};

// Each place's line height (the art as drawn is fitted to no font, but seen in the place's):
// the picture is that many pixels a line of the text, and the margins; its width lies
// between the margins and the widest picture.
TEST(PictureOutput, PngHasTheArtsLinesInThePlacesLineHeight)
{
    Scene scene;
    const struct {
        std::vector<std::string> args;
        uint32_t lineHeight;
    } cases[] = {
        {{}, 15},
        {{"--target", "discord"}, 22},
        {{"--target", "twitch", "--dark"}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineHeight);
        std::vector<std::string> text = {"-q", "--format", "text", "-o", scene.dir / "art.txt"};
        std::vector<std::string> png = {"-q", "-o", scene.dir / "art.png"};
        for (const std::string& arg : c.args) {
            text.push_back(arg);
            png.push_back(arg);
        }
        text.push_back(scene.picture);
        png.push_back(scene.picture);
        // A line too long for the place (exit 3) is written all the same.
        const int exitCode = RunProgram(text).exitCode;
        ASSERT_TRUE(exitCode == 0 || exitCode == 3);
        const ProcessResult r = RunProgram(png);
        ASSERT_EQ(r.exitCode, exitCode) << r.err;
        const std::string bytes = ReadBytes(scene.dir / "art.png");
        ASSERT_TRUE(krevo_test::HasPngSignature(bytes));
        const krevo_test::PngSize size = krevo_test::HeaderSize(bytes);
        const size_t lines = Lines(ReadBytes(scene.dir / "art.txt")).size();
        ASSERT_GT(lines, 1u);
        EXPECT_EQ(size.height, lines * c.lineHeight + 16);
        EXPECT_GT(size.width, 16u + 20u);
        EXPECT_LE(size.width, 32767u);
        EXPECT_TRUE(krevo_test::PngTexts(bytes).empty());
        // --format png on standard output writes the same picture.
        std::vector<std::string> out = {"-q", "--format", "png"};
        out.insert(out.end(), c.args.begin(), c.args.end());
        out.push_back(scene.picture);
        const ProcessResult toOut = RunProgram(out);
        ASSERT_EQ(toOut.exitCode, exitCode) << toOut.err;
        EXPECT_EQ(toOut.out, bytes);
    }
    EXPECT_EQ(scene.dir.Names(), (std::vector<std::string>{"art.png", "art.txt", "picture.png"}));
}

TEST(PictureOutput, OtherPictureNamesAndTextUnderAPngNameAreRefused)
{
    Scene scene;
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> mentioned;
    } cases[] = {
        {{"-o", scene.dir / "art.jpg"}, {"art.jpg", "JPEG", "PNG picture"}},
        {{"-o", scene.dir / "art.webp"}, {"art.webp", ".png"}},
        {{"--format", "html", "-o", scene.dir / "art.png"}, {"art.png", "--format"}},
        {{"--box", "1", "--target", "twitch", "-o", scene.dir / "art.png"}, {"art.png", "--box"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.push_back(scene.picture);
        const ProcessResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_NO_FATAL_FAILURE(krevo_test::ExpectOneMessageLine(r.err, c.mentioned));
        EXPECT_EQ(scene.dir.Names(), std::vector<std::string>{"picture.png"});
    }
}

TEST(PictureOutput, DescriptionGoesIntoEveryForm)
{
    Scene scene;
    const std::string description = "A \"tree\" & <sky>";
    ASSERT_EQ(RunProgram({"-q", "--alt", description, "-o", scene.dir / "art.png", scene.picture}).exitCode, 0);
    const auto texts = krevo_test::PngTexts(ReadBytes(scene.dir / "art.png"));
    ASSERT_EQ(texts.count("Description"), 1u);
    EXPECT_EQ(texts.find("Description")->second, description);

    ASSERT_EQ(RunProgram({"-q", "--alt=" + description, "-o", scene.dir / "art.html", scene.picture}).exitCode, 0);
    const std::string page = ReadBytes(scene.dir / "art.html");
    const std::string escaped = "A &quot;tree&quot; &amp; &lt;sky&gt;";
    EXPECT_NE(page.find("<div role=\"img\" aria-label=\"" + escaped + "\">"), std::string::npos) << page;
    EXPECT_NE(page.find(">" + escaped + "</p>"), std::string::npos);
    ASSERT_EQ(RunProgram({"-q", "-o", scene.dir / "plain.html", scene.picture}).exitCode, 0);
    EXPECT_EQ(ReadBytes(scene.dir / "plain.html").find("role="), std::string::npos);

    const ProcessResult text = RunProgram({"-q", "--format", "text", "--alt", description, scene.picture});
    ASSERT_EQ(text.exitCode, 0);
    const std::vector<std::string> lines = Lines(text.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Image description: " + description);
}

} // namespace
