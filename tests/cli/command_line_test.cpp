// Reading the command line: what each option sets, the defaults against the settings
// panel's start values, and every usage error through the real program
// (exit status 2, one line naming the option or argument, nothing on standard output).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "cli/command_line.h"
#include "engine/run_settings.h"

namespace {

using krevo_test::ExpectOneMessageLine;
using krevo_test::Lines;
using krevo_test::ProcessResult;
using krevo_test::RunProcess;
using krevo_test::RunProgram;

// Each default is compared both with a default RunSettings or the panel's start constants and with
// a fixed value, so a change of the window's start values also fails here.
TEST(CommandLineDefaults, AreTheStartUpSettingsOfTheWindow)
{
    const ParsedCommandLine parsed = ParseCommandLine({"picture.png"});
    // Prints the parser's message when the action is not Run.
    ASSERT_EQ(parsed.action, CommandAction::Run) << parsed.error;
    const CliOptions& o = parsed.options;
    const RunSettings start;

    EXPECT_EQ(o.imagePath, "picture.png");
    EXPECT_EQ(o.outputPath, "");
    EXPECT_FALSE(o.format.has_value()) << "chosen from the output when not asked for";
    EXPECT_EQ(o.settings.border, start.border);
    EXPECT_TRUE(o.settings.border);
    EXPECT_EQ(o.settings.blur, start.blur);
    EXPECT_FALSE(o.settings.blur);
    EXPECT_EQ(o.settings.gridWidth, kGridStart);
    EXPECT_EQ(o.settings.gridHeight, kGridStart);
    EXPECT_EQ(o.settings.tintThreshold, kStartTintThreshold);
    EXPECT_EQ(o.settings.fillChar, kFillChoices[0].character);
    EXPECT_EQ(o.settings.speedMode, start.speedMode);
    EXPECT_TRUE(o.settings.speedMode);
    EXPECT_EQ(o.settings.blockMode, start.blockMode);
    EXPECT_FALSE(o.settings.blockMode);
    EXPECT_EQ(o.settings.splitLines, start.splitLines);
    EXPECT_FALSE(o.settings.splitLines);
    EXPECT_EQ(o.settings.splitMaximum, kSplitStart);
    EXPECT_FALSE(o.quiet);
}

// expectedChange edits the defaults into what the parser should give; an empty lambda, as in
// height_180 and fill_dot, expects every compared field to keep its default.
struct AcceptedCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(CliOptions&)> expectedChange; // applied to the defaults
};

// Lets gtest show the case name in failure messages instead of the struct's bytes.
void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

// Every case names p.png as its image unless its lambda changes imagePath.
CliOptions DefaultsFor(const std::string& image)
{
    CliOptions o;
    o.imagePath = image;
    return o;
}

const AcceptedCase kAcceptedCases[] = {
    {"output_short", {"-o", "out.xhtml", "p.png"}, [](CliOptions& o) { o.outputPath = "out.xhtml"; }},
    {"output_attached", {"-oout.xhtml", "p.png"}, [](CliOptions& o) { o.outputPath = "out.xhtml"; }},
    {"output_long", {"--output", "out.xhtml", "p.png"}, [](CliOptions& o) { o.outputPath = "out.xhtml"; }},
    {"output_equals", {"--output=out.xhtml", "p.png"}, [](CliOptions& o) { o.outputPath = "out.xhtml"; }},
    {"output_dash", {"-o", "-", "p.png"}, [](CliOptions& o) { o.outputPath = "-"; }},
    {"format_text", {"--format", "text", "p.png"}, [](CliOptions& o) { o.format = DocumentFormat::Text; }},
    {"format_html", {"--format=html", "p.png"}, [](CliOptions& o) { o.format = DocumentFormat::Html; }},
    // Tint positions 25..35 give thresholds |N - 55|: 30..20.
    {"tint_25", {"--tint", "25", "p.png"}, [](CliOptions& o) { o.settings.tintThreshold = 30; }},
    {"tint_28", {"--tint=28", "p.png"}, [](CliOptions& o) { o.settings.tintThreshold = 27; }},
    {"tint_35", {"--tint", "35", "p.png"}, [](CliOptions& o) { o.settings.tintThreshold = 20; }},
    {"width_90", {"--width", "90", "p.png"}, [](CliOptions& o) { o.settings.gridWidth = 90; }},
    {"width_135", {"--width=135", "p.png"}, [](CliOptions& o) { o.settings.gridWidth = 135; }},
    {"height_90", {"--height", "90", "p.png"}, [](CliOptions& o) { o.settings.gridHeight = 90; }},
    {"height_180", {"--height", "180", "p.png"}, [](CliOptions&) {}},
    {"fill_dot", {"--fill", "dot", "p.png"}, [](CliOptions&) {}},
    {"fill_nbsp", {"--fill", "nbsp", "p.png"}, [](CliOptions& o) { o.settings.fillChar = L'\u00A0'; }},
    {"fill_minus", {"--fill", "minus", "p.png"}, [](CliOptions& o) { o.settings.fillChar = L'-'; }},
    {"fill_comma", {"--fill=comma", "p.png"}, [](CliOptions& o) { o.settings.fillChar = L','; }},
    {"block", {"--block", "p.png"}, [](CliOptions& o) { o.settings.blockMode = true; }},
    {"no_border", {"--no-border", "p.png"}, [](CliOptions& o) { o.settings.border = false; }},
    {"blur", {"--blur", "p.png"}, [](CliOptions& o) { o.settings.blur = true; }},
    {"split_0", {"--split", "0", "p.png"},
     [](CliOptions& o) {
         // --split turns splitting on and sets the maximum; 0 is accepted.
         o.settings.splitLines = true;
         o.settings.splitMaximum = 0;
     }},
    {"split_max", {"--split=999999999", "p.png"},
     [](CliOptions& o) {
         o.settings.splitLines = true;
         // 999999999 is the top of the range, and split_above below rejects one more.
         o.settings.splitMaximum = 999999999;
     }},
    {"no_speed", {"--no-speed", "p.png"}, [](CliOptions& o) { o.settings.speedMode = false; }},
    {"quiet_short", {"-q", "p.png"}, [](CliOptions& o) { o.quiet = true; }},
    {"quiet_long", {"p.png", "--quiet"}, [](CliOptions& o) { o.quiet = true; }},
    // Short options combine; the last one may take the next argument or the rest of the word.
    {"combined_then_value", {"-qo", "out.xhtml", "p.png"},
     [](CliOptions& o) {
         o.quiet = true;
         o.outputPath = "out.xhtml";
     }},
    {"combined_attached_value", {"-qoout.xhtml", "p.png"},
     [](CliOptions& o) {
         // q is a flag, and o takes the rest of the word, "out.xhtml", as its value.
         o.quiet = true;
         o.outputPath = "out.xhtml";
     }},
    {"separate_after_image", {"p.png", "-o", "out.xhtml", "-q"},
     [](CliOptions& o) {
         // Options may follow the image.
         o.quiet = true;
         o.outputPath = "out.xhtml";
     }},
    {"quiet_twice", {"-qq", "p.png"}, [](CliOptions& o) { o.quiet = true; }},
    {"last_value_wins", {"--width", "90", "--width", "100", "p.png"},
     [](CliOptions& o) { o.settings.gridWidth = 100; }},
    {"stdin_image", {"-q", "-"}, [](CliOptions& o) {
         o.quiet = true;
         // A lone "-" is taken as the image, not as an option.
         o.imagePath = "-";
     }},
    {"dash_dash_ends_options", {"--", "-picture.png"}, [](CliOptions& o) { o.imagePath = "-picture.png"; }},
    // Also after an option that takes a value.
    {"dash_dash_after_a_value", {"--format", "text", "--", "-picture.png"},
     [](CliOptions& o) {
         o.format = DocumentFormat::Text;
         // "--" after "text" still ends the options, so "-picture.png" becomes the image.
         o.imagePath = "-picture.png";
     }},
    {"dash_dash_after_a_flag", {"--photo", "--", "--help"},
     [](CliOptions& o) {
         // reading is not among the fields compared below, so this case checks through imagePath
         // that "--help" after "--" is taken as the image.
         o.settings.reading = PictureReading::Photo;
         o.imagePath = "--help";
     }},
};

class AcceptedCommandLine : public ::testing::TestWithParam<AcceptedCase> {};

// Only the fields listed below are compared; reading and any other fields are not.
TEST_P(AcceptedCommandLine, SetsExactlyWhatTheOptionSays)
{
    const AcceptedCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_EQ(parsed.action, CommandAction::Run) << parsed.error;
    CliOptions expected = DefaultsFor("p.png");
    c.expectedChange(expected);
    const CliOptions& o = parsed.options;
    EXPECT_EQ(o.imagePath, expected.imagePath);
    EXPECT_EQ(o.outputPath, expected.outputPath);
    EXPECT_EQ(o.format, expected.format);
    EXPECT_EQ(o.settings.border, expected.settings.border);
    EXPECT_EQ(o.settings.blur, expected.settings.blur);
    EXPECT_EQ(o.settings.gridWidth, expected.settings.gridWidth);
    EXPECT_EQ(o.settings.gridHeight, expected.settings.gridHeight);
    EXPECT_EQ(o.settings.tintThreshold, expected.settings.tintThreshold);
    EXPECT_EQ(o.settings.fillChar, expected.settings.fillChar);
    EXPECT_EQ(o.settings.speedMode, expected.settings.speedMode);
    EXPECT_EQ(o.settings.blockMode, expected.settings.blockMode);
    EXPECT_EQ(o.settings.splitLines, expected.settings.splitLines);
    EXPECT_EQ(o.settings.splitMaximum, expected.settings.splitMaximum);
    EXPECT_EQ(o.quiet, expected.quiet);
}

// The name lambda makes each case's name its test name, as in
// Options/AcceptedCommandLine.SetsExactlyWhatTheOptionSays/output_short.
INSTANTIATE_TEST_SUITE_P(Options, AcceptedCommandLine, ::testing::ValuesIn(kAcceptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UsageErrorCase {
    const char* name;
    std::vector<std::string> args;
    // Each is checked as a substring, so the order of the words in the message does not matter.
    std::vector<std::string> mentioned; // all of these appear in the message
};

void PrintTo(const UsageErrorCase& c, std::ostream* os) { *os << c.name; }

// Messages name the accepted ranges: tint 25..35, grid 90..180, split 0..999999999, brightness and
// contrast -100..100, gamma 0.2..5.0.
const UsageErrorCase kUsageErrorCases[] = {
    {"tint_below", {"--tint", "24", "p.png"}, {"--tint", "24", "25..35"}},
    {"tint_above", {"--tint=36", "p.png"}, {"--tint", "36", "25..35"}},
    {"tint_not_number", {"--tint", "dark", "p.png"}, {"--tint", "dark"}},
    {"tint_trailing_text", {"--tint", "30x", "p.png"}, {"--tint", "30x"}},
    {"tint_huge", {"--tint", "99999999999999999999999", "p.png"}, {"--tint", "out of range"}},
    {"width_below", {"--width", "89", "p.png"}, {"--width", "89", "90..180"}},
    {"width_above", {"--width", "181", "p.png"}, {"--width", "181"}},
    {"height_below", {"--height", "-90", "p.png"}, {"--height", "-90"}},
    {"height_empty", {"--height=", "p.png"}, {"--height"}},
    {"split_negative", {"--split", "-1", "p.png"}, {"--split", "-1", "0..999999999"}},
    {"split_above", {"--split", "1000000000", "p.png"}, {"--split", "1000000000"}},
    {"brightness_above", {"--brightness", "101", "p.png"}, {"--brightness", "101", "-100..100"}},
    {"contrast_not_number", {"--contrast", "more", "p.png"}, {"--contrast", "more", "-100..100"}},
    {"gamma_below", {"--gamma", "0.1", "p.png"}, {"--gamma", "0.1", "out of range", "0.2..5.0"}},
    {"gamma_not_number", {"--gamma", "1.2.3", "p.png"}, {"--gamma", "1.2.3", "0.2..5.0"}},
    {"auto_levels_with_value", {"--auto-levels=99", "p.png"}, {"--auto-levels", "no value"}},
    {"fill_unknown", {"--fill", "star", "p.png"}, {"--fill", "star", "dot"}},
    {"format_unknown", {"--format", "pdf", "p.png"}, {"--format", "pdf", "html"}},
    {"output_empty", {"--output=", "p.png"}, {"--output"}},
    {"value_missing", {"p.png", "--tint"}, {"--tint", "value"}},
    // A value option takes neither a following option nor the only IMAGE as its value.
    {"value_is_an_option", {"-o", "--blur", "p.png"}, {"--output", "value"}},
    {"combined_value_missing", {"-qo", "p.png"}, {"--output", "value"}},
    {"unknown_long", {"--colour", "p.png"}, {"--colour", "unknown"}},
    {"unknown_short", {"-x", "p.png"}, {"-x", "unknown"}},
    {"flag_with_value", {"--blur=yes", "p.png"}, {"--blur", "no value"}},
    {"unknown_in_combined", {"-qx", "p.png"}, {"-x", "unknown"}},
    {"image_missing", {"--blur"}, {"IMAGE"}},
    {"image_missing_entirely", {}, {"IMAGE"}},
    {"two_images", {"a.png", "b.png"}, {"IMAGE", "a.png", "b.png"}},
};

class UsageError : public ::testing::TestWithParam<UsageErrorCase> {};

// Checks the parser alone, without starting a process.
TEST_P(UsageError, ParserNamesTheProblem)
{
    const UsageErrorCase& c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_EQ(parsed.action, CommandAction::UsageError);
    for (const std::string& word : c.mentioned)
        EXPECT_NE(parsed.error.find(word), std::string::npos) << parsed.error << " lacks " << word;
}

// Runs the built program on the same arguments, with standard input from /dev/null.
TEST_P(UsageError, ProgramExitsWithTwoAndOneLine)
{
    const UsageErrorCase& c = GetParam();
    const ProcessResult r = RunProgram(c.args);
    EXPECT_EQ(r.exitCode, 2);
    // A usage error writes nothing to standard output; the whole message goes to standard error.
    EXPECT_EQ(r.out, "");
    ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, c.mentioned));
}

INSTANTIATE_TEST_SUITE_P(Options, UsageError, ::testing::ValuesIn(kUsageErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct InfoCase {
    const char* name;
    std::vector<std::string> args;
    std::string firstLine;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

// Only the first line of standard output is checked; version_with_image shows that --version is
// answered after an IMAGE too.
const InfoCase kInfoCases[] = {
    {"help_long", {"--help"}, "Usage: krevoimg-cli [OPTIONS] IMAGE"},
    {"help_short", {"-h"}, "Usage: krevoimg-cli [OPTIONS] IMAGE"},
    // Answered before the later arguments are read.
    {"help_before_bad_value", {"--help", "--tint", "99"}, "Usage: krevoimg-cli [OPTIONS] IMAGE"},
    {"help_combined", {"-qh", "--tint", "99"}, "Usage: krevoimg-cli [OPTIONS] IMAGE"},
    {"version", {"--version"}, "krevoimg-cli 1.0"},
    {"version_with_image", {"p.png", "--version"}, "krevoimg-cli 1.0"},
};

class InfoOption : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoOption, PrintsToStandardOutputAndExitsWithZero)
{
    const InfoCase& c = GetParam();
    const ProcessResult r = RunProgram(c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // Stops before indexing when nothing was printed.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.firstLine);
}

INSTANTIATE_TEST_SUITE_P(Info, InfoOption, ::testing::ValuesIn(kInfoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Help, NamesEveryOption)
{
    // Each option and its value placeholder must appear exactly as written in the usage text.
    const std::string help = UsageText();
    for (const char* option : {"-o, --output FILE", "--format html|text", "--tint N", "--width N", "--height N",
                               "--fill dot|nbsp|minus|comma", "--block", "--no-border", "--blur", "--split N",
                               "--no-speed", "-q, --quiet", "-h, --help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(Help, ShowsTheRangesAndFillsOfTheSettingsPanel)
{
    const std::string help = UsageText();
    // The ranges are built from the range constants, so the help must show each one in the form
    // minimum..maximum.
    for (const SettingRange& range : {kTintRange, kGridRange, kSplitRange}) {
        const std::string shown = std::to_string(range.minimum) + ".." + std::to_string(range.maximum);
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    }
    std::string fills;
    for (const FillChoice& choice : kFillChoices)
        fills += (fills.empty() ? "--fill " : "|") + std::string(choice.name);
    // The trailing "\n" requires the fill list to end its help line.
    EXPECT_NE(help.find(fills + "\n"), std::string::npos) << fills;
}

} // namespace
