// --crop, --rotate and --mirror: what they set, their usage errors through the real
// program, and the program's art of a cropped, turned and mirrored picture against its
// art of the same picture framed beforehand.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "cli/command_line.h"

namespace {

using krevo_test::ExpectOneMessageLine;
using krevo_test::ProcessResult;
using krevo_test::RunProgram;
using krevo_test::ScratchDir;

// One row per case. crop stays an empty wxRect when no --crop is given, and quarterTurns is the
// --rotate angle divided by 90, so 270 becomes 3.
struct FrameCase {
    const char* name;
    std::vector<std::string> args;
    wxRect crop;
    int quarterTurns;
    bool mirror;
};

// crop_largest uses 999999999 for a side and an offset, the largest value the range in the error
// cases allows. last_rotation_wins shows that a repeated --rotate keeps the later value.
const FrameCase kFrameCases[] = {
    {"none", {"p.png"}, wxRect(), 0, false},
    {"crop", {"--crop", "200x100+40+20", "p.png"}, wxRect(40, 20, 200, 100), 0, false},
    {"crop_equals_capital_x", {"--crop=7X5+0+0", "p.png"}, wxRect(0, 0, 7, 5), 0, false},
    {"crop_largest", {"--crop", "999999999x1+999999999+0", "p.png"}, wxRect(999999999, 0, 999999999, 1), 0, false},
    {"rotate_90", {"--rotate", "90", "p.png"}, wxRect(), 1, false},
    {"rotate_180", {"--rotate=180", "p.png"}, wxRect(), 2, false},
    {"rotate_270", {"--rotate", "270", "p.png"}, wxRect(), 3, false},
    {"mirror", {"--mirror", "p.png"}, wxRect(), 0, true},
    {"all", {"--mirror", "--rotate", "90", "--crop", "1x2+3+4", "p.png"}, wxRect(3, 4, 1, 2), 1, true},
    {"last_rotation_wins", {"--rotate", "90", "--rotate", "270", "p.png"}, wxRect(), 3, false},
};

class FrameOptions : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameOptions, SetTheFrame)
{
    const FrameCase& c = GetParam();
    // The arguments are parsed in-process, without starting the program. The ASSERT prints
    // parsed.error and stops before the frame fields are read.
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_EQ(parsed.action, CommandAction::Run) << parsed.error;
    const PictureFrame& frame = parsed.options.settings.frame;
    EXPECT_EQ(frame.crop, c.crop);
    EXPECT_EQ(frame.quarterTurns, c.quarterTurns);
    EXPECT_EQ(frame.mirror, c.mirror);
}

// Each case's name becomes the test-name suffix, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, FrameOptions, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// mentioned lists the strings handed to ExpectOneMessageLine together with the program's standard
// error.
struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> mentioned;
};

const ErrorCase kErrorCases[] = {
    {"crop_no_offset", {"--crop", "200x100", "p.png"}, {"--crop", "'200x100'", "WxH+X+Y"}},
    {"crop_negative_offset", {"--crop", "200x100-4+0", "p.png"}, {"--crop", "200x100-4+0", "WxH+X+Y"}},
    {"crop_words", {"--crop", "face", "p.png"}, {"--crop", "'face'", "WxH+X+Y"}},
    {"crop_trailing", {"--crop", "2x2+0+0px", "p.png"}, {"--crop", "2x2+0+0px"}},
    {"crop_comma", {"--crop", "2,2+0+0", "p.png"}, {"--crop", "2,2+0+0"}},
    {"crop_empty_side", {"--crop", "0x10+0+0", "p.png"}, {"--crop", "0x10+0+0", "1..999999999"}},
    {"crop_huge_side", {"--crop", "1x1000000000+0+0", "p.png"}, {"--crop", "out of range", "1..999999999"}},
    {"crop_huge_offset", {"--crop", "1x1+0+99999999999999999999", "p.png"}, {"--crop", "offset", "0..999999999"}},
    {"crop_empty", {"--crop=", "p.png"}, {"--crop", "value"}},
    {"rotate_45", {"--rotate", "45", "p.png"}, {"--rotate", "'45'", "90, 180 or 270"}},
    {"rotate_0", {"--rotate", "0", "p.png"}, {"--rotate", "'0'"}},
    {"rotate_negative", {"--rotate", "-90", "p.png"}, {"--rotate", "'-90'"}},
    {"rotate_word", {"--rotate", "left", "p.png"}, {"--rotate", "'left'"}},
    {"mirror_value", {"--mirror=yes", "p.png"}, {"--mirror", "no value"}},
};

class FrameOptionError : public ::testing::TestWithParam<ErrorCase> {};

// Each bad value runs the real program, which must exit with 2, print nothing on standard output,
// and write a single message line.
TEST_P(FrameOptionError, ProgramExitsWithTwoAndOneLine)
{
    const ErrorCase& c = GetParam();
    const ProcessResult r = RunProgram(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, c.mentioned));
}

INSTANTIATE_TEST_SUITE_P(Options, FrameOptionError, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds a scratch directory and a 300 x 220 drawn picture. Save writes a PNG and returns its path;
// a failed save is a non-fatal failure.
struct Pictures {
    ScratchDir dir;
    wxImage image = krevo_test::DrawTestPicture(300, 220);

    std::string Save(const wxImage& picture, const std::string& name)
    {
        const std::string path = dir / name;
        EXPECT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
};

std::string Art(const std::vector<std::string>& args)
{
    // Every run gets the same leading options, so two runs differ only in their picture and
    // framing. A good run must exit 0 with empty standard error.
    std::vector<std::string> all = {"-q", "--format", "text"};
    all.insert(all.end(), args.begin(), args.end());
    const ProcessResult r = RunProgram(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
}

// Each case pairs options with the picture framed beforehand through wxImage calls. In the clipped
// case, 1000x1000+30+40 on 300 x 220 leaves 300-30 = 270 columns and 220-40 = 180 rows.
TEST(FramedConversion, IsTheConversionOfThePictureFramedBeforehand)
{
    Pictures p;
    const std::string whole = p.Save(p.image, "whole.png");
    const wxImage part = p.image.GetSubImage(wxRect(30, 40, 180, 150));
    struct Case {
        std::vector<std::string> args;
        wxImage framed;
    } cases[] = {
        {{"--crop", "180x150+30+40"}, part},
        // Reaching past the picture: clipped to it.
        {{"--crop", "1000x1000+30+40"}, p.image.GetSubImage(wxRect(30, 40, 270, 180))},
        {{"--crop", "180x150+30+40", "--rotate", "90"}, part.Rotate90(true)},
        {{"--rotate", "180", "--mirror"}, p.image.Rotate180().Mirror(true)},
        {{"--crop", "180x150+30+40", "--rotate", "270", "--mirror", "--columns", "31"},
         part.Rotate90(false).Mirror(true)},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The trace shows the case number because index is only advanced later, when the framed
        // file is named.
        SCOPED_TRACE(index);
        std::vector<std::string> framedArgs = c.args;
        framedArgs.push_back(whole);
        std::vector<std::string> beforehand;
        // The i + 1 bound keeps c.args[i + 1] inside the vector. A --columns option is copied so
        // the framed-beforehand run converts at the same column count.
        for (size_t i = 0; i + 1 < c.args.size(); ++i) {
            if (c.args[i] == "--columns")
                beforehand = {"--columns", c.args[i + 1]};
        }
        // The advancing index gives each case its own file name.
        beforehand.push_back(p.Save(c.framed, "framed" + std::to_string(index++) + ".png"));
        const std::string art = Art(framedArgs);
        EXPECT_FALSE(art.empty());
        EXPECT_EQ(art, Art(beforehand));
        // The art must also differ from the unframed picture's, so that the equality above cannot
        // pass merely because framing did nothing.
        EXPECT_NE(art, Art({whole}));
    }
}

TEST(FramedConversion, ACropOutsideThePictureIsAnError)
{
    Pictures p;
    const std::string whole = p.Save(p.image, "whole.png");
    // Offsets equal to the width (300) or height (220) start past the last column or row, so each
    // crop lies entirely outside.
    for (const char* crop : {"10x10+300+0", "10x10+0+220", "5x5+1000+1000"}) {
        const ProcessResult r = RunProgram({"-q", "--crop", crop, whole});
        EXPECT_EQ(r.exitCode, 2) << crop;
        EXPECT_EQ(r.out, "");
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, {"--crop", crop, "outside", "300 x 220"}));
    }
    // The last column and row are inside.
    const ProcessResult r = RunProgram({"-q", "--format", "text", "--crop", "10x10+299+219", whole});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

} // namespace
