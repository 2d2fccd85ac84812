// The command line's adjustments of the picture's tones: how each option is read, and that
// the art follows them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "cli/command_line.h"

namespace {

using krevo_test::ProcessResult;
using krevo_test::RunProgram;
using krevo_test::ScratchDir;

} // namespace

// Expected values are listed as {brightness, contrast, gamma, autoLevels}, the same order printed
// on failure; the cases cover signed values ("+40", "-35"), a gamma with a leading dot, "=" forms,
// and no option at all, which must equal a default-constructed PictureAdjustments.
TEST(AdjustmentOptions, ReadAsTheySay)
{
    const struct {
        std::vector<std::string> args;
        PictureAdjustments expected;
    } cases[] = {
        {{}, PictureAdjustments()},
        {{"--brightness", "-35"}, {-35, 0, 1.0, false}},
        {{"--brightness=100", "--contrast", "-100"}, {100, -100, 1.0, false}},
        {{"--contrast", "+40"}, {0, 40, 1.0, false}},
        {{"--gamma", "2.5"}, {0, 0, 2.5, false}},
        {{"--gamma", ".2"}, {0, 0, 0.2, false}},
        {{"--gamma=5"}, {0, 0, 5.0, false}},
        {{"--auto-levels", "--gamma", "1.4"}, {0, 0, 1.4, true}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("p.png");
        const ParsedCommandLine parsed = ParseCommandLine(args);
        ASSERT_EQ(parsed.action, CommandAction::Run) << parsed.error;
        const PictureAdjustments& a = parsed.options.settings.adjustments;
        EXPECT_TRUE(a == c.expected) << (c.args.empty() ? "none" : c.args[0]) << ": " << a.brightness << " "
                                     << a.contrast << " " << a.gamma << " " << a.autoLevels;
    }
}

// A dark photo made lighter: fewer marks; gamma 1 and brightness 0 are no adjustment at all.
TEST(AdjustmentOptions, ArtFollowsThem)
{
    ScratchDir dir;
    const std::string path = dir / "dark.png";
    wxImage dark(160, 100, false);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            // The grey values climb from 20 at (0,0) to 20 + (159 + 99) / 4 = 84 at the far
            // corner, so the picture stays dark throughout.
            const auto v = static_cast<unsigned char>(20 + (x + y) / 4);
            dark.SetRGB(x, y, v, v, v);
        }
    ASSERT_TRUE(dark.SaveFile(path, wxBITMAP_TYPE_PNG));
    // Each run adds --photo and text format before the given options and puts the picture path
    // last, and the run must exit 0.
    const auto art = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--photo", "--format", "text"});
        args.push_back(path);
        const ProcessResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const std::string plain = art({});
    // Gamma 1.0 and brightness 0 written out must give output identical, byte for byte, to giving
    // no adjustment.
    EXPECT_EQ(art({"--gamma", "1.0", "--brightness", "0"}), plain);
    const std::string lifted = art({"--gamma", "2.5", "--auto-levels"});
    EXPECT_NE(lifted, plain);
    // A lightened picture has fewer marks, and fewer marks make the text shorter in bytes.
    EXPECT_LT(lifted.size(), plain.size());
}
