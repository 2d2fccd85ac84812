// What the program writes: for drawn pictures in several formats and for option sets,
// the document equals the engine's run with the same settings written out by hand;
// the text format, standard input and output, the status line and the progress line.
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "cli/cli_run.h"
#include "cli/cli_test_support.h"
#include "picture/picture_input.h"
#include "status/status_text.h"
#include "output/html_document.h"

namespace {

using krevo_test::EngineResult;
using krevo_test::EngineSettings;
using krevo_test::ProcessResult;
using krevo_test::RunEngine;
using krevo_test::RunProcess;
using krevo_test::RunProgram;
using krevo_test::ScratchDir;

constexpr int kFontSize = 2; // the preview's font size

// The four colours of the GIF pictures; index 3 is the transparent one, white in the
// palette, which the window's bitmap turns into its mask colour (1, 2, 3).
const unsigned char kGifPalette[12] = {255, 255, 255, 0, 0, 0, 120, 60, 30, 255, 255, 255};
constexpr int kGifTransparent = 3;
constexpr int kGifWidth = 160;
constexpr int kGifHeight = 120;

std::vector<unsigned char> GifIndices()
{
    // A dark frame with a transparent hole, a brown disc and dark stripes in the hole.
    std::vector<unsigned char> indices(static_cast<size_t>(kGifWidth) * kGifHeight, 1);
    for (int y = 0; y < kGifHeight; ++y)
        for (int x = 0; x < kGifWidth; ++x) {
            // Indices are stored row by row, so pixel (x, y) sits at y * 160 + x.
            unsigned char& index = indices[static_cast<size_t>(y) * kGifWidth + x];
            const bool hole = x >= 25 && x < 135 && y >= 20 && y < 100;
            if (hole)
                index = (x / 9) % 3 == 0 ? 1 : kGifTransparent;
            const int dx = x - 40;
            const int dy = y - 60;
            // The disc is drawn last, so it covers stripes and holes alike. It is centred at (40,
            // 60) with radius 15, which keeps it wholly inside the hole (x 26..54, y 46..74).
            if (dx * dx + dy * dy < 15 * 15)
                index = 2;
        }
    return indices;
}

// The GIF's pixels with its transparent ones in colour `masked`.
wxImage GifPixels(unsigned char maskRed, unsigned char maskGreen, unsigned char maskBlue)
{
    // The same indices that were encoded into transparent.gif, so these pixels are what decoding
    // that file should give.
    const std::vector<unsigned char> indices = GifIndices();
    wxImage image(kGifWidth, kGifHeight);
    for (int y = 0; y < kGifHeight; ++y)
        for (int x = 0; x < kGifWidth; ++x) {
            const int index = indices[static_cast<size_t>(y) * kGifWidth + x];
            // Transparent pixels take the mask colour instead of palette entry 3. Entry 3 is
            // white, the same as entry 0.
            if (index == kGifTransparent)
                image.SetRGB(x, y, maskRed, maskGreen, maskBlue);
            else
                image.SetRGB(x, y, kGifPalette[3 * index], kGifPalette[3 * index + 1], kGifPalette[3 * index + 2]);
        }
    // Marks the colour as masked, so the image carries a mask just as the decoded file does.
    image.SetMaskColour(maskRed, maskGreen, maskBlue);
    return image;
}

// The pictures, written once into a scratch folder, with the pixels that the window
// converts for each (as the window shows the file: decoded, and for the GIF with its
// transparent pixels in the bitmap's mask colour, as wxGTK gives them back).
struct Pictures {
    ScratchDir dir;
    wxImage shapes;
    wxImage alpha;
    wxImage jpeg;
    wxImage gif;

    // EXPECT failures here are reported in whichever test first calls SharedPictures.
    Pictures()
    {
        // The PNG is lossless, so the drawn image already equals what the window decodes, and it
        // is kept without a reload.
        shapes = krevo_test::DrawTestPicture(260, 200);
        EXPECT_TRUE(shapes.SaveFile(dir / "shapes.png", wxBITMAP_TYPE_PNG));
        const wxImage withAlpha = krevo_test::DrawTestPictureWithAlpha(260, 200);
        EXPECT_TRUE(withAlpha.SaveFile(dir / "alpha.png", wxBITMAP_TYPE_PNG));
        // The alpha and JPEG pictures are read back from disk, so the engine gets the decoded
        // pixels. JPEG in particular is lossy and differs from the drawn picture.
        EXPECT_TRUE(alpha.LoadFile(dir / "alpha.png", wxBITMAP_TYPE_PNG));
        EXPECT_TRUE(alpha.HasAlpha());
        EXPECT_TRUE(shapes.SaveFile(dir / "shapes.jpg", wxBITMAP_TYPE_JPEG));
        EXPECT_TRUE(jpeg.LoadFile(dir / "shapes.jpg", wxBITMAP_TYPE_JPEG));
        krevo_test::WriteBytes(dir / "transparent.gif",
                               krevo_test::EncodeGif(kGifWidth, kGifHeight, GifIndices(), kGifPalette,
                                                     kGifTransparent));
        // Built rather than decoded, with mask colour (1, 2, 3). TransparentGif checks that the
        // program's own decoding gives that colour.
        gif = GifPixels(1, 2, 3);
    }

    // Any name other than the three listed falls through to the shapes picture, including
    // "shapes.png" itself.
    const wxImage& ByName(const std::string& name) const
    {
        if (name == "alpha.png")
            return alpha;
        if (name == "shapes.jpg")
            return jpeg;
        if (name == "transparent.gif")
            return gif;
        return shapes;
    }
};

const Pictures& SharedPictures()
{
    // Built on the first call and shared by every test in the process. The scratch folder and its
    // files live until static destruction at exit.
    static const std::unique_ptr<Pictures> pictures = std::make_unique<Pictures>();
    return *pictures;
}

// One conversion case: the command-line options in args, and the same settings applied by hand to
// the engine's start-up settings.
struct OutputCase {
    const char* name;
    const char* picture;
    std::vector<std::string> args;
    std::function<void(EngineSettings&)> settings; // changes to the start-up settings
};

// Used by GoogleTest to print a parameter, so failures name the case instead of dumping its
// fields.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

// Starts from default EngineSettings, so every field a case leaves alone keeps the value a run
// without that option would use.
EngineSettings SettingsOf(const OutputCase& c)
{
    EngineSettings s;
    c.settings(s);
    return s;
}

const OutputCase kOutputCases[] = {
    {"defaults", "shapes.png", {}, [](EngineSettings&) {}},
    {"tint_25_nbsp", "shapes.png", {"--tint", "25", "--fill", "nbsp"},
     [](EngineSettings& s) {
         // Across these cases, --tint t is paired with a threshold of 55 − t: 25 gives 30, 31
         // gives 24, 33 gives 22 and 28 gives 27.
         s.tintThreshold = 30;
         s.fillChar = L'\u00A0';
     }},
    {"tint_31_minus_grid", "shapes.png", {"--tint=31", "--fill", "minus", "--width", "90", "--height", "125"},
     [](EngineSettings& s) {
         s.tintThreshold = 24;
         s.fillChar = L'-';
         s.conversion.gridWidth = 90;
         s.conversion.gridHeight = 125;
     }},
    {"block_comma", "shapes.png", {"--block", "--fill", "comma"},
     [](EngineSettings& s) {
         s.live.blockMode = true;
         s.fillChar = L',';
     }},
    {"no_border", "shapes.png", {"--no-border"}, [](EngineSettings& s) { s.conversion.border = false; }},
    {"blur", "shapes.png", {"--blur"}, [](EngineSettings& s) { s.conversion.blur = true; }},
    {"no_speed", "shapes.png", {"--no-speed"}, [](EngineSettings& s) { s.live.speedMode = false; }},
    {"split_into_boxes", "shapes.png", {"--split", "900"},
     [](EngineSettings& s) {
         s.live.splitLines = true;
         // The maximum of 900 must not be exceeded by any line of shapes.png.
         // FileHoldsTheEngineDocument asserts that no message was reported.
         s.live.splitMaximum = 900;
     }},
    {"everything", "shapes.png",
     {"--tint", "33", "--width", "150", "--height", "100", "--fill", "nbsp", "--block", "--no-border", "--blur",
      "--no-speed", "--split", "5000"},
     [](EngineSettings& s) {
         s.tintThreshold = 22;
         s.conversion.gridWidth = 150;
         s.conversion.gridHeight = 100;
         s.fillChar = L'\u00A0';
         s.live.blockMode = true;
         s.conversion.border = false;
         s.conversion.blur = true;
         s.live.speedMode = false;
         s.live.splitLines = true;
         // This case turns on every option at once. Its settings repeat each single-option case,
         // with a different tint and grid.
         s.live.splitMaximum = 5000;
     }},
    {"alpha_defaults", "alpha.png", {}, [](EngineSettings&) {}},
    {"alpha_blur_no_border", "alpha.png", {"--blur", "--no-border"},
     [](EngineSettings& s) {
         s.conversion.blur = true;
         s.conversion.border = false;
     }},
    {"jpeg_defaults", "shapes.jpg", {}, [](EngineSettings&) {}},
    {"jpeg_tint_grid", "shapes.jpg", {"--tint", "28", "--width", "160"},
     [](EngineSettings& s) {
         s.tintThreshold = 27;
         s.conversion.gridWidth = 160;
     }},
    {"gif_transparent_defaults", "transparent.gif", {}, [](EngineSettings&) {}},
    {"gif_transparent_no_border", "transparent.gif", {"--no-border"},
     [](EngineSettings& s) { s.conversion.border = false; }},
};

class ProgramOutput : public ::testing::TestWithParam<OutputCase> {};

// Runs the built program as a separate process and compares the file it writes with a document
// built from an in-process engine run.
TEST_P(ProgramOutput, FileHoldsTheEngineDocument)
{
    const OutputCase& c = GetParam();
    const Pictures& pictures = SharedPictures();
    ScratchDir outDir;
    std::vector<std::string> args = c.args;
    // The case's options come first, then quiet mode and the output path, with the picture path
    // last.
    args.insert(args.end(), {"-q", "-o", outDir / "art.xhtml", pictures.dir / c.picture});

    const ProcessResult r = RunProgram(args);
    // The standard error text is streamed into the failure message, so a failing run shows its own
    // diagnostics.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");

    const EngineResult expected = RunEngine(pictures.ByName(c.picture), SettingsOf(c));
    // A reported message means the engine stopped on a line over the split maximum. That is the
    // overflow outcome rather than a whole document.
    ASSERT_TRUE(expected.reportedMessage.empty()) << "the case must not pass the split maximum";
    ASSERT_FALSE(expected.body.empty());
    // The file's bytes must equal the XHTML document built from the body at kFontSize.
    EXPECT_TRUE(krevo_test::ReadBytes(outDir / "art.xhtml") == BuildHtmlDocumentUtf8(expected.body, kFontSize));
    // Only the document is left in the folder.
    EXPECT_EQ(outDir.Names(), std::vector<std::string>{"art.xhtml"});
}

TEST_P(ProgramOutput, StandardOutputHoldsTheSameDocument)
{
    const OutputCase& c = GetParam();
    const Pictures& pictures = SharedPictures();
    std::vector<std::string> args = c.args;
    // Without -o the document goes to standard output, and -q keeps standard error free of the
    // status line.
    args.insert(args.end(), {"-q", pictures.dir / c.picture});
    const ProcessResult r = RunProgram(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const EngineResult expected = RunEngine(pictures.ByName(c.picture), SettingsOf(c));
    EXPECT_TRUE(r.out == BuildHtmlDocumentUtf8(expected.body, kFontSize));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramOutput, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases are worth having only if each setting shows in the text of its picture.
TEST(ProgramOutputCases, GiveDifferentTextsForEachPicture)
{
    const Pictures& pictures = SharedPictures();
    // Keyed by picture and body, so cases on different pictures may give equal texts. Only cases
    // on the same picture must differ.
    std::set<std::pair<std::string, wxString>> seen;
    for (const OutputCase& c : kOutputCases) {
        const EngineResult result = RunEngine(pictures.ByName(c.picture), SettingsOf(c));
        // emplace returns false in .second when the same picture and text pair was already
        // recorded by an earlier case.
        EXPECT_TRUE(seen.emplace(c.picture, result.body).second) << c.name << " gives the text of an earlier case";
    }
}

TEST(TransparentGif, IsConvertedWithTheWindowsMaskColour)
{
    const Pictures& pictures = SharedPictures();
    // Fills OpenPicture's stream parameter; the picture here is opened by its path.
    std::istringstream unused;
    const PictureOpening opening = OpenPicture(pictures.dir / "transparent.gif", unused);
    ASSERT_TRUE(opening.picture) << opening.error;
    // The test requires Feed to return null before it reads the result image.
    ASSERT_EQ(opening.picture->Feed(), nullptr);
    const wxImage& image = opening.picture->Result().image;
    ASSERT_TRUE(image.HasMask());
    // Checks for the same mask colour (1, 2, 3) that Pictures::gif uses as the expected pixels.
    EXPECT_EQ(image.GetMaskRed(), 1);
    EXPECT_EQ(image.GetMaskGreen(), 2);
    EXPECT_EQ(image.GetMaskBlue(), 3);
    // Pixel (25, 25) is transparent, (30, 25) on a dark stripe.
    EXPECT_EQ(image.GetRed(25, 25), 1);
    EXPECT_EQ(image.GetGreen(25, 25), 2);
    EXPECT_EQ(image.GetBlue(25, 25), 3);
    EXPECT_EQ(image.GetRed(30, 25), 0);
    // Without the border the mask colour shows, and the library's own one would give
    // other text.
    EngineSettings noBorder;
    noBorder.conversion.border = false;
    // If the two mask colours gave equal text, a wrong mask colour would go unnoticed. The texts
    // must differ for the GIF cases to mean anything.
    EXPECT_NE(RunEngine(pictures.gif, noBorder).body, RunEngine(GifPixels(255, 0, 255), noBorder).body);
}

// The text format: "<br/>" becomes a newline, nothing else is written.
std::string JoinLines(const wxString& body)
{
    std::string text;
    wxString rest = body;
    // Each pass cuts the body at its first "<br/>". For example, "ab<br/>c" becomes "ab\n" with
    // "c" left over.
    for (int pos = rest.Find("<br/>"); pos != wxNOT_FOUND; pos = rest.Find("<br/>")) {
        text += rest.Left(static_cast<size_t>(pos)).utf8_string() + "\n";
        // Skips the five characters of "<br/>".
        rest = rest.Mid(static_cast<size_t>(pos) + 5);
    }
    // Whatever follows the last break is appended without a newline. A body ending in "<br/>"
    // therefore ends in "\n".
    return text + rest.utf8_string();
}

struct TextCase {
    const char* name;
    std::vector<std::string> args;
    EngineSettings settings;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Applies the change once to default settings and stores the result in the case itself, unlike
// OutputCase, which keeps the function.
TextCase MakeTextCase(const char* name, std::vector<std::string> args, std::function<void(EngineSettings&)> change)
{
    TextCase c{name, std::move(args), EngineSettings()};
    change(c.settings);
    return c;
}

class TextFormat : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFormat, IsTheBodyWithLineBreaksAsNewlines)
{
    const TextCase& c = GetParam();
    const Pictures& pictures = SharedPictures();
    std::vector<std::string> args = c.args;
    // The case's options come first, then the text format, quiet mode and the shapes picture.
    args.insert(args.end(), {"--format", "text", "-q", pictures.dir / "shapes.png"});
    const ProcessResult r = RunProgram(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const EngineResult expected = RunEngine(pictures.shapes, c.settings);
    EXPECT_TRUE(r.out == JoinLines(expected.body));
    // Neither markup nor an XML declaration may leak into text output.
    EXPECT_EQ(r.out.find('<'), std::string::npos);
    EXPECT_EQ(r.out.find("xml"), std::string::npos);
    // One line per row (or per box line), each ended by a newline.
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFormat,
    ::testing::Values(MakeTextCase("defaults", {}, [](EngineSettings&) {}),
                      MakeTextCase("nbsp_boxes", {"--fill", "nbsp", "--split", "900"},
                                   [](EngineSettings& s) {
                                       s.fillChar = L'\u00A0';
                                       s.live.splitLines = true;
                                       s.live.splitMaximum = 900;
                                   })),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFormat, BoxesAreAnnouncedOnTheirOwnLines)
{
    const Pictures& pictures = SharedPictures();
    const ProcessResult r =
        RunProgram({"--format", "text", "--split", "900", "-q", pictures.dir / "shapes.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = krevo_test::Lines(r.out);
    ASSERT_FALSE(lines.empty());
    // With a maximum of 900, shapes.png is split into at least two boxes. The first output line
    // must be the header of box 1.
    EXPECT_EQ(lines[0], "Profile InputBox 1:");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Profile InputBox 2:"), lines.end());
}

TEST(StandardInput, DashReadsThePictureWhateverItsFormat)
{
    const Pictures& pictures = SharedPictures();
    for (const char* name : {"shapes.png", "shapes.jpg", "transparent.gif"}) {
        // The second argument is the file fed to the program's standard input, which "-" tells it
        // to read.
        const ProcessResult r = RunProgram({"-q", "-"}, pictures.dir / name);
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
        // The expected text uses the window's pixels for each format, so standard input must
        // decode exactly as a named file does.
        const EngineResult expected = RunEngine(pictures.ByName(name), EngineSettings());
        EXPECT_TRUE(r.out == BuildHtmlDocumentUtf8(expected.body, kFontSize)) << name;
    }
}

TEST(StatusLine, IsTheFinishedStatusWithTheRunsCounts)
{
    const Pictures& pictures = SharedPictures();
    // The second option set, --tint 25 and --no-speed, is mirrored by hand below.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--tint", "25", "--no-speed"}}) {
        std::vector<std::string> args = options;
        args.push_back(pictures.dir / "shapes.png");
        const ProcessResult r = RunProgram(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;

        EngineSettings settings;
        if (!options.empty()) {
            // Tint 25 maps to threshold 30, as in the tint_25_nbsp case.
            settings.tintThreshold = 30;
            settings.live.speedMode = false;
        }
        const EngineResult expected = RunEngine(pictures.shapes, settings);
        ASSERT_GT(expected.markCount, 0);
        // Standard error must hold the finished status line and nothing else.
        EXPECT_EQ(r.err, FormatFinishedStatus(expected.markCount, expected.charCount).utf8_string() + "\n");
        // The counts are whole numbers below a million here, with a comma before the hundreds.
        const auto grouped = [](double count) {
            // Truncates the count to a whole number. For 12345 this gives "12" + "," + "345"; for
            // 12045, n % 1000 is 45, so one zero is padded to give "12,045".
            const long n = static_cast<long>(count);
            return n >= 1000 ? std::to_string(n / 1000) + "," + std::string(3 - std::to_string(n % 1000).size(), '0') +
                                   std::to_string(n % 1000)
                             : std::to_string(n);
        };
        // Spells the status out literally as well, so a change in FormatFinishedStatus's wording
        // fails here too.
        EXPECT_EQ(r.err, "Finished: 100% - " + grouped(expected.markCount) + " of " + grouped(expected.charCount) +
                             " Chars are Krevos. " + grouped(expected.charCount - expected.markCount) +
                             " Root-Characters.\n");
    }
}

TEST(StatusLine, QuietLeavesStandardErrorEmpty)
{
    const Pictures& pictures = SharedPictures();
    // Both spellings of the quiet option must silence standard error while the document still goes
    // to standard output.
    for (const char* quiet : {"-q", "--quiet"}) {
        const ProcessResult r = RunProgram({quiet, pictures.dir / "shapes.png"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "") << quiet;
        EXPECT_FALSE(r.out.empty());
    }
}

// The progress line, run in this process with the error stream taken for a terminal.
struct InProcessRun {
    // The exit code stays -1 unless RunCommandLine returns.
    int exitCode = -1;
    std::string out;
    std::string err;
};

InProcessRun RunInProcess(const std::vector<std::string>& args, bool terminal)
{
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    CliStreams io{in, out, err};
    // Whether the progress line is drawn is decided from this flag rather than from the real error
    // stream.
    io.errIsTerminal = terminal;
    // A width of 60 columns, so each drawn line may hold at most 59 characters.
    io.terminalColumns = 60;
    // With no delay, the progress line is drawn right away, even for a short run.
    io.progressDelay = std::chrono::milliseconds(0);
    InProcessRun run;
    run.exitCode = RunCommandLine(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(ProgressLine, IsDrawnOnATerminalAndClearedBeforeTheStatusLine)
{
    const Pictures& pictures = SharedPictures();
    const InProcessRun run = RunInProcess({pictures.dir / "shapes.png"}, true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const EngineResult engine = RunEngine(pictures.shapes, EngineSettings());
    const std::string status = FormatFinishedStatus(engine.markCount, engine.charCount).utf8_string() + "\n";
    ASSERT_GE(run.err.size(), status.size());
    EXPECT_EQ(run.err.substr(run.err.size() - status.size()), status);
    const std::string drawn = run.err.substr(0, run.err.size() - status.size());
    // rfind with start position 0 tests whether the text begins with "\r[".
    ASSERT_EQ(drawn.rfind("\r[", 0), 0u) << drawn;
    EXPECT_NE(drawn.find("] Working: "), std::string::npos);
    // Progress lines are redrawn in place with carriage returns only, never with a newline.
    EXPECT_EQ(drawn.find('\n'), std::string::npos);
    // The last thing drawn is blanks over the line, then a return to its start.
    const size_t lastReturn = drawn.rfind('\r', drawn.size() - 2);
    ASSERT_NE(lastReturn, std::string::npos);
    EXPECT_EQ(drawn.back(), '\r');
    // Everything between those two returns must be spaces.
    EXPECT_EQ(drawn.substr(lastReturn + 1, drawn.size() - lastReturn - 2).find_first_not_of(' '), std::string::npos);
    // No drawn line passes the terminal's last column.
    size_t start = 0;
    while ((start = drawn.find('\r', start)) != std::string::npos) {
        const size_t end = drawn.find('\r', start + 1);
        // The segment length runs from just after this "\r" to the next one, or to the end of the
        // drawn text.
        const size_t length = (end == std::string::npos ? drawn.size() : end) - start - 1;
        EXPECT_LE(length, 59u);
        // Steps past the current return so the next search finds the following one.
        start = start + 1;
    }
}

TEST(ProgressLine, IsNotDrawnWhenQuietOrNotOnATerminal)
{
    const Pictures& pictures = SharedPictures();
    const InProcessRun piped = RunInProcess({pictures.dir / "shapes.png"}, false);
    EXPECT_EQ(piped.exitCode, 0);
    // When standard error is not a terminal, no carriage return is written, so no progress line is
    // drawn.
    EXPECT_EQ(piped.err.find('\r'), std::string::npos);
    const InProcessRun quiet = RunInProcess({"-q", pictures.dir / "shapes.png"}, true);
    EXPECT_EQ(quiet.exitCode, 0);
    // Quiet mode draws nothing even on a terminal, and it also drops the status line.
    EXPECT_EQ(quiet.err, "");
}

// Expected results for one width and percent: the number of '#' in the 20-cell bar and the longest
// allowed line.
struct ProgressLineCase {
    int64_t percent;
    int columns;
    size_t hashes;
    size_t maxLength;
};

TEST(ProgressLine, BarFollowsThePercentAndFitsTheWidth)
{
    const ProgressLineCase cases[] = {
        {0, 80, 0, 79}, {50, 80, 10, 79}, {100, 80, 20, 79}, {130, 80, 20, 79}, {50, 30, 10, 29}, {50, 1, 0, 1},
    };
    for (const ProgressLineCase& c : cases) {
        ConversionProgress progress;
        progress.percent = c.percent;
        progress.markCount = 1234;
        progress.charCount = 5678;
        const std::string line = FormatProgressLine(progress, c.columns);
        EXPECT_LE(line.size(), c.maxLength) << c.percent << "% in " << c.columns;
        // The 22-character bar, "[" plus 20 cells plus "]", is checked only at 30 columns or more.
        if (c.columns >= 30) {
            EXPECT_EQ(line.substr(0, 22), "[" + std::string(c.hashes, '#') + std::string(20 - c.hashes, '-') + "]");
        }
        if (c.columns == 80) {
            // At 80 columns the line must also contain the full working status text for the same
            // counts.
            EXPECT_NE(line.find(FormatWorkingStatus(c.percent, 1234, 5678).utf8_string()), std::string::npos);
        }
    }
}

} // namespace
