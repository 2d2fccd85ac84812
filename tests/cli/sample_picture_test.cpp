// The project's sample picture, assets/sample.png, which `make run` converts when there
// is no display. It is drawn here, shape by shape; the committed file must hold exactly
// these pixels. To write the file anew from the drawing:
//   KREVO_WRITE_SAMPLE=1 <build>/cli_tests --gtest_filter='SamplePicture.*'
// Also here: scripts/run.sh without a display converts the sample with krevoimg-cli.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "cli/cli_test_support.h"
#include "output/html_document.h"

namespace {

using krevo_test::DrawLine;
using krevo_test::DrawRing;
using krevo_test::FillEllipse;
using krevo_test::FillRect;
using krevo_test::FillTriangle;
using krevo_test::ProcessResult;
using krevo_test::RunProcess;
using krevo_test::RunProgram;

constexpr double kPi = 3.14159265358979323846;

bool LowerHalf(double dx, double dy)
{
    (void)dx;
    return dy > 6;
}

// A landscape: a smiling sun with rays, two mountains, a house with a roof, door and
// window, a tree, a cloud and a hedge along the ground.
wxImage DrawSamplePicture()
{
    const int width = 400;
    const int height = 300;
    wxImage image(width, height);
    FillRect(image, 0, 0, width, height, 255, 255, 255);

    // Cloud.
    FillEllipse(image, 95, 50, 34, 18, 150, 160, 180);
    FillEllipse(image, 125, 40, 28, 22, 150, 160, 180);
    FillEllipse(image, 150, 55, 30, 16, 150, 160, 180);

    // Sun: rays, a filled disc with a dark rim, eyes and a smile.
    const double sunX = 315;
    const double sunY = 70;
    for (int ray = 0; ray < 12; ++ray) {
        const double angle = ray * kPi / 6;
        DrawLine(image, sunX + 48 * std::cos(angle), sunY + 48 * std::sin(angle), sunX + 66 * std::cos(angle),
                 sunY + 66 * std::sin(angle), 5, 70, 50, 0);
    }
    FillEllipse(image, sunX, sunY, 38, 38, 245, 185, 30);
    DrawRing(image, sunX, sunY, 38, 5, 40, 30, 0);
    FillEllipse(image, sunX - 13, sunY - 10, 5, 6, 20, 20, 20);
    FillEllipse(image, sunX + 13, sunY - 10, 5, 6, 20, 20, 20);
    DrawRing(image, sunX, sunY - 2, 22, 5, 20, 20, 20, LowerHalf);

    // Mountains behind the house.
    FillTriangle(image, -10, 235, 115, 95, 240, 235, 95, 95, 115);
    FillTriangle(image, 115, 95, 92, 121, 138, 121, 235, 235, 245);
    FillTriangle(image, 150, 235, 255, 130, 370, 235, 65, 65, 85);

    // Ground and hedge.
    FillRect(image, 0, 235, width, height, 70, 125, 45);
    for (int x = 0; x < width; x += 16)
        FillEllipse(image, x + 8, 236, 10, 7, 35, 90, 30);

    // House: walls, roof, door with knob, window with cross bars.
    FillRect(image, 40, 170, 140, 252, 160, 70, 45);
    FillTriangle(image, 28, 172, 90, 118, 152, 172, 45, 25, 25);
    FillRect(image, 78, 204, 102, 252, 255, 255, 255);
    FillEllipse(image, 97, 229, 2.5, 2.5, 0, 0, 0);
    FillRect(image, 52, 184, 72, 204, 255, 255, 255);
    FillRect(image, 61, 184, 63, 204, 0, 0, 0);
    FillRect(image, 52, 193, 72, 195, 0, 0, 0);
    FillRect(image, 112, 130, 124, 156, 60, 40, 40); // chimney

    // Tree: trunk and crown.
    FillRect(image, 296, 190, 312, 258, 85, 55, 25);
    FillEllipse(image, 304, 172, 34, 30, 30, 105, 35);
    FillEllipse(image, 288, 184, 18, 14, 30, 105, 35);
    FillEllipse(image, 322, 184, 18, 14, 30, 105, 35);
    return image;
}

std::string SamplePath()
{
    return krevo_test::SourceDir() + "/assets/sample.png";
}

TEST(SamplePicture, CommittedFileIsTheDrawing)
{
    const wxImage drawing = DrawSamplePicture();
    if (std::getenv("KREVO_WRITE_SAMPLE") != nullptr) {
        ASSERT_TRUE(drawing.SaveFile(SamplePath(), wxBITMAP_TYPE_PNG));
    }
    wxImage committed;
    ASSERT_TRUE(committed.LoadFile(SamplePath(), wxBITMAP_TYPE_PNG)) << SamplePath();
    ASSERT_EQ(committed.GetWidth(), drawing.GetWidth());
    ASSERT_EQ(committed.GetHeight(), drawing.GetHeight());
    EXPECT_FALSE(committed.HasAlpha());
    const size_t bytes = static_cast<size_t>(drawing.GetWidth()) * drawing.GetHeight() * 3;
    EXPECT_EQ(std::memcmp(committed.GetData(), drawing.GetData(), bytes), 0);
}

// What the script prints and writes without a display: the sample's document, as the
// program makes it, at the place it names.
struct NoDisplayCase {
    const char* name;
    std::vector<std::string> environment;
};

class RunScriptWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(RunScriptWithoutDisplay, ConvertsTheSampleAndSaysWhere)
{
    const std::string buildDir = std::getenv("KREVO_BUILD_DIR") ? std::getenv("KREVO_BUILD_DIR") : ".";
    const std::string document = buildDir + "/sample.xhtml";
    std::remove(document.c_str());

    krevo_test::ProcessRun run;
    run.program = krevo_test::SourceDir() + "/scripts/run.sh";
    run.args = {buildDir};
    run.environment = GetParam().environment;
    const ProcessResult r = RunProcess(run);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(document), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sample.png"), std::string::npos) << r.out;

    const ProcessResult direct = RunProgram({"-q", SamplePath()});
    ASSERT_EQ(direct.exitCode, 0) << direct.err;
    EXPECT_TRUE(krevo_test::ReadBytes(document) == direct.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunScriptWithoutDisplay,
                         ::testing::Values(NoDisplayCase{"display_unset", {"DISPLAY=", "WAYLAND_DISPLAY="}},
                                           NoDisplayCase{"display_unreachable",
                                                         {"DISPLAY=:97531", "WAYLAND_DISPLAY="}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SamplePicture, GivesTextArtOnMostRows)
{
    const ProcessResult r = RunProgram({"--format", "text", "-q", SamplePath()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = krevo_test::Lines(r.out);
    ASSERT_GE(lines.size(), 12u);
    size_t withMarks = 0;
    for (const std::string& line : lines) {
        // Combining marks are two-byte UTF-8 sequences starting with 0xCC or 0xCD.
        if (line.find('\xCC') != std::string::npos || line.find('\xCD') != std::string::npos)
            ++withMarks;
    }
    EXPECT_GE(withMarks, lines.size() * 3 / 4);
}

} // namespace
