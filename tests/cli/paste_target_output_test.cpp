// The command line for pasting: boxes for a target, one box alone, the widest art that
// fits when a line is too long, the format chosen from the output, and Photo's options.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "cli/command_line.h"
#include "engine/convert_picture.h"
#include "engine/paste_target.h"

namespace {

using krevo_test::ProcessResult;
using krevo_test::ReadBytes;
using krevo_test::RunProgram;
using krevo_test::ScratchDir;

struct Picture {
    ScratchDir dir;
    std::string path;
    wxImage image;
    Picture()
    {
        image = krevo_test::DrawTestPicture(300, 220);
        path = dir / "picture.png";
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    }
};

// Splits text into the lines ended by a newline; a last piece without its own '\n' is dropped, so
// "a\nb" gives {"a"}, "a\n\n" gives {"a", ""} and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Each search starts just past the previous newline, so consecutive newlines yield empty lines
    // rather than being skipped.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The in-process conversion takes the same settings the program is given below (--photo, target
// twitch, 40 columns), and its box count becomes the expected count for the program's output.
TEST(TargetOutput, BoxesFitAndBoxKIsWrittenAlone)
{
    const Picture picture;
    RunSettings settings;
    settings.reading = PictureReading::Photo;
    settings.target = *FindPasteTarget("twitch");
    settings.columns = 40;
    FitInThePlacesFont(settings);
    RunObserver quiet;
    const ConversionResult engine = ConvertPicture(picture.image, settings, 1, quiet);
    // More than two boxes keeps box 1 and the last box distinct; with overLongLine at -1, the runs
    // below are expected to exit 0.
    ASSERT_GT(engine.boxes.Count(), 2u);
    ASSERT_EQ(engine.boxes.overLongLine, -1);

    // --no-dark is passed because a target turns inversion on for Photo (see the PasteOptions
    // cases), while the in-process settings leave invert untouched.
    const ProcessResult all =
        RunProgram({"--photo", "--target", "twitch", "--no-dark", "--columns", "40", "--format", "text", picture.path});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    // Without -q the count of boxes is reported on standard error, while standard output opens
    // with a "Box 1 of N:" heading.
    EXPECT_NE(all.err.find(std::to_string(engine.boxes.Count()) + " boxes for Twitch chat."), std::string::npos)
        << all.err;
    const std::vector<std::string> lines = Lines(all.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Box 1 of " + std::to_string(engine.boxes.Count()) + ":");

    // Box numbers on the command line count from 1 while BoxText counts from 0; with 5 boxes,
    // --box 1 and --box 5 are compared with BoxText(0) and BoxText(4).
    for (size_t box : {size_t{1}, engine.boxes.Count()}) {
        SCOPED_TRACE(testing::Message() << "box " << box);
        const ProcessResult one = RunProgram(
            {"--photo", "--target=twitch", "--no-dark", "--columns=40", "--box", std::to_string(box), "-q", picture.path});
        EXPECT_EQ(one.exitCode, 0) << one.err;
        // The box's text, ended by a newline (once, also after a blank last line).
        std::string expected = engine.boxes.BoxText(box - 1).utf8_string();
        if (expected.empty() || expected.back() != '\n')
            expected += "\n";
        EXPECT_EQ(one.out, expected);
        // RemoveLast drops the newline the program adds, so only the box's own text is measured
        // against the 500-character bound.
        EXPECT_LE(MeasureText(wxString::FromUTF8(one.out).RemoveLast(), TextUnit::Characters), 500);
    }
    // One past the last box is refused with exit 2 and nothing on standard output, and the error
    // message states how many boxes there are.
    const ProcessResult past = RunProgram({"--photo", "--target", "twitch", "--no-dark", "--columns", "40", "--box",
                                           std::to_string(engine.boxes.Count() + 1), "-q", picture.path});
    EXPECT_EQ(past.exitCode, 2);
    EXPECT_EQ(past.out, "");
    EXPECT_NE(past.err.find("has " + std::to_string(engine.boxes.Count()) + " boxes"), std::string::npos)
        << past.err;
}

TEST(TargetOutput, ALineTooLongNamesTheColumnsThatFitAndKeepsEveryLine)
{
    const Picture picture;
    // A bare number is a custom target (see the 123 case in PasteOptions); at the default width
    // the lines exceed 40, giving exit 3 and a suggested "--columns N" on standard error.
    const ProcessResult r = RunProgram({"--target", "40", "--format", "text", picture.path});
    EXPECT_EQ(r.exitCode, 3);
    const size_t named = r.err.find("--columns ");
    ASSERT_NE(named, std::string::npos) << r.err;
    // The offset of 10 is the length of "--columns ", so stoi reads the number that follows; for
    // "--columns 12." it yields 12.
    const int columns = std::stoi(r.err.substr(named + 10));
    ASSERT_GT(columns, 0);

    // Nothing is dropped: every line of the art is in the output.
    RunSettings settings;
    RunObserver quiet;
    // Default settings match the program run above, which gave no reading option; each line
    // grouped for a 40-character target must still appear, newline-ended, in the output even
    // though it is too long.
    const ConversionResult plain = ConvertPicture(picture.image, settings, 1, quiet);
    const std::string out = r.out;
    for (const wxString& line : GroupIntoBoxes(plain.text, CustomPasteTarget(40)).lines)
        EXPECT_NE(out.find(line.utf8_string() + "\n"), std::string::npos);

    // The columns named do fit.
    const ProcessResult fitted = RunProgram(
        {"--target", "40", "--columns", std::to_string(columns), "-q", "--format", "text", picture.path});
    // Rerunning with the suggested columns must leave no over-long line, so the exit code becomes
    // 0.
    EXPECT_EQ(fitted.exitCode, 0) << fitted.err;
}

// A document of art fitted in a place's font is set in that font, size and line height, in
// the place's colours unless told otherwise; As drawn (fitted in no font) keeps the plain
// document whatever the target.
TEST(TargetOutput, DocumentOfFittedArtCarriesThePlacesStyle)
{
    const Picture picture;
    const struct {
        std::vector<std::string> options;
        // An empty style means the case expects the plain document's opening, plainStart, instead
        // of a styled body.
        std::string style; // of the body; empty: the plain document's
    } cases[] = {
        {{"--photo", "--target", "discord"},
         "font-family:'Noto Sans','DejaVu Sans',Verdana;font-size:16px;line-height:22px;"
         "background-color:#313338;color:#dbdee1;"},
        {{"--photo", "--target", "discord", "--no-dark"},
         "font-family:'Noto Sans','DejaVu Sans',Verdana;font-size:16px;line-height:22px;"},
        {{"--bw", "--target", "bluesky"}, "font-family:'Inter','DejaVu Sans',Verdana;font-size:15px;line-height:20px;"},
        {{"--photo"}, "font-family:'DejaVu Sans',Verdana;font-size:13px;line-height:15px;"},
        {{"--target", "discord"}, ""},
        {{"--photo", "--fit-font", "none"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-q", "--format", "html", picture.path});
        const ProcessResult r = RunProgram(args);
        // The options always get "-q --format html <path>" appended, so args has at least five
        // entries and args[1] and args[2] exist even for the one-option case.
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] + " " + args[2] : ""));
        // Exit 3 is accepted too, since the art may be too long for the place while the document
        // is still written.
        EXPECT_EQ(r.exitCode == 0 || r.exitCode == 3, true) << r.err;
        const std::string plainStart = "<body style=\"font-family:Verdana;font-size:6px;\"><font size=\"2\">";
        if (c.style.empty()) {
            EXPECT_NE(r.out.find(plainStart), std::string::npos);
            continue;
        }
        EXPECT_NE(r.out.find("<body style=\"" + c.style + "\">\n"), std::string::npos) << r.out.substr(0, 400);
        // A styled document carries its font in the body style and has no <font> element.
        EXPECT_EQ(r.out.find("<font"), std::string::npos);
        EXPECT_NE(r.out.find("</body></html>\n"), std::string::npos);
    }
}

// --format wins over the -o extension, and the extension wins over the terminal; the extension is
// matched without regard to case and only in the last path component ("dir.txt/art" is Html), and
// a named file without an extension is Html even on a terminal.
TEST(ChosenFormat, FollowsTheAskTheExtensionThenTheTerminal)
{
    struct Case {
        std::vector<std::string> args;
        bool terminal;
        DocumentFormat expected;
    };
    const Case cases[] = {
        {{"p.png"}, false, DocumentFormat::Html},
        {{"p.png"}, true, DocumentFormat::Text},
        {{"-o", "-", "p.png"}, true, DocumentFormat::Text},
        {{"-o", "art.txt", "p.png"}, false, DocumentFormat::Text},
        {{"-o", "art.TXT", "p.png"}, true, DocumentFormat::Text},
        {{"-o", "art.html", "p.png"}, true, DocumentFormat::Html},
        {{"-o", "art.htm", "p.png"}, false, DocumentFormat::Html},
        {{"-o", "art.xhtml", "p.png"}, true, DocumentFormat::Html},
        {{"-o", "art", "p.png"}, true, DocumentFormat::Html},
        {{"-o", "dir.txt/art", "p.png"}, false, DocumentFormat::Html},
        {{"-o", "art.txt", "--format", "html", "p.png"}, false, DocumentFormat::Html},
        {{"--format", "text", "p.png"}, false, DocumentFormat::Text},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        ASSERT_EQ(parsed.action, CommandAction::Run) << parsed.error;
        // args[1] is shown when there is one, which is the -o value or the --format value in these
        // cases.
        EXPECT_EQ(ChosenFormat(parsed.options, c.terminal), c.expected)
            << c.args[c.args.size() > 1 ? 1 : 0] << " terminal " << c.terminal;
    }
}

TEST(PasteOptions, ReadAsTheySay)
{
    struct Case {
        std::vector<std::string> args;
        PictureReading reading;
        bool invert;
        const char* target;
    };
    // A target's dark default turns invert on for Photo, and --invert then flips whatever dark
    // choice results: discord with --invert gives false, --no-dark with --invert gives true, and
    // --threshold alone selects BlackAndWhite.
    const Case cases[] = {
        {{"--photo", "p.png"}, PictureReading::Photo, false, "anywhere"},
        {{"--photo", "--target", "discord", "p.png"}, PictureReading::Photo, true, "discord"},
        {{"--photo", "--target", "discord", "--no-dark", "p.png"}, PictureReading::Photo, false, "discord"},
        {{"--bw", "--target", "bluesky", "p.png"}, PictureReading::BlackAndWhite, false, "bluesky"},
        {{"--bw", "--dark", "p.png"}, PictureReading::BlackAndWhite, true, "anywhere"},
        {{"--photo", "--target", "discord", "--invert", "p.png"}, PictureReading::Photo, false, "discord"},
        {{"--photo", "--no-dark", "--invert", "p.png"}, PictureReading::Photo, true, "anywhere"},
        {{"--target", "twitch", "p.png"}, PictureReading::AsDrawn, false, "twitch"},
        {{"--threshold", "30", "--invert", "p.png"}, PictureReading::BlackAndWhite, true, "anywhere"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        ASSERT_EQ(parsed.action, CommandAction::Run) << parsed.error;
        EXPECT_EQ(parsed.options.settings.reading, c.reading) << c.args[0];
        EXPECT_EQ(parsed.options.settings.invert, c.invert) << c.args[0] << " " << c.args[1];
        EXPECT_STREQ(parsed.options.settings.target.name, c.target);
    }
    const struct {
        const char* value;
        TransparentGround ground;
    } grounds[] = {{"white", TransparentGround::White}, {"black", TransparentGround::Black},
                   {"auto", TransparentGround::Auto}};
    for (const auto& g : grounds) {
        const ParsedCommandLine parsed = ParseCommandLine({"--background", g.value, "p.png"});
        ASSERT_EQ(parsed.action, CommandAction::Run) << parsed.error;
        EXPECT_EQ(parsed.options.settings.ground, g.ground) << g.value;
    }
    // With no --background the ground is White; a value outside white, black and auto is a usage
    // error.
    EXPECT_EQ(ParseCommandLine({"p.png"}).options.settings.ground, TransparentGround::White);
    EXPECT_EQ(ParseCommandLine({"--background", "grey", "p.png"}).action, CommandAction::UsageError);

    const ParsedCommandLine custom = ParseCommandLine({"--target", "123", "p.png"});
    ASSERT_EQ(custom.action, CommandAction::Run);
    // A numeric target keeps its number as the maximum of its first limit.
    EXPECT_EQ(custom.options.settings.target.limits[0].maximum, 123);

    // All of these are refused even though variants are accepted elsewhere in this file: --invert
    // without a reading option, --box without a target, --split with a named target, an unknown or
    // zero target, 0 columns and detail 101.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--invert", "p.png"},
                                               {"--target", "myspace", "p.png"},
                                               {"--target", "0", "p.png"},
                                               {"--target", "discord", "--split", "100", "p.png"},
                                               {"--box", "1", "p.png"},
                                               {"--columns", "0", "p.png"},
                                               {"--detail", "101", "p.png"}}) {
        EXPECT_EQ(ParseCommandLine(args).action, CommandAction::UsageError) << args[0] << " " << args[1];
    }
}

} // namespace
