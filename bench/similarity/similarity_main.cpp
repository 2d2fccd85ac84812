// Similarity benchmark: how recognisable the converter's text art is, per mode. For
// every picture of the given sets and every mode, runs the converter (timed), draws the
// text art as the web view shows it, and scores it against the picture at viewing
// distance; prints a table per mode and writes a montage PNG.
//   similarity --set NAME=DIR [--set NAME=DIR ...] [--cli PATH] [--mode NAME=ARGS ...]
//              [--out DIR] [--runs N]
// Without --mode the default modes are compared (see DefaultModes); a mode whose
// options the converter does not list in --help is skipped.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "art_rendering.h"
#include "art_score.h"
#include "art_text.h"
#include "bench_modes.h"
#include "bench_table.h"
#include "converter_run.h"
#include "engine/image_preparation.h"
#include "engine/run_settings.h"
#include "montage.h"
#include "picture_threshold.h"

namespace fs = std::filesystem;

namespace {
struct PictureSet {
    std::string name;
    std::vector<fs::path> pictures; // PNG files, sorted
};

struct Options {
    std::string cli = "build/krevoimg-cli";
    std::vector<PictureSet> sets;
    std::vector<std::string> modeTexts;
    fs::path out = "build/similarity";
    int runs = 3;
};

constexpr int kMontageHeight = 220;

int Usage(const std::string& problem)
{
    std::cerr << "similarity: " << problem << "\n"
              << "usage: similarity --set NAME=DIR [--set NAME=DIR ...] [--cli PATH] [--mode NAME=ARGS ...]\n"
                 "                  [--out DIR] [--runs N]\n";
    return 2;
}

std::vector<fs::path> PngFiles(const fs::path& dir)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The cell grid a mode's arguments give: the grid sliders and the border option.
CellGrid GridOf(const BenchMode& mode)
{
    const CellSteps steps = ComputeCellSteps(OptionValue(mode, "--width", static_cast<int>(kGridRange.maximum)),
                                             OptionValue(mode, "--height", static_cast<int>(kGridRange.maximum)));
    CellGrid grid;
    grid.stepX = steps.horizontal;
    grid.stepY = steps.vertical;
    grid.margin = HasOption(mode, "--no-border") ? 0 : 10;
    return grid;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

struct Bench {
    const Options& options;
    const ArtRenderer renderer;
    Montage montage{kMontageHeight};

    // One picture in one mode; `art` receives the rendered art for the montage.
    PictureFigures Measure(const BenchMode& mode, const fs::path& picture, const GreyImage& grey,
                           SurfaceHandle& art)
    {
        PictureFigures figures;
        figures.picture = picture.stem().string();
        std::string input = picture.string();
        if (mode.thresholdPercent) {
            input = (options.out / "pre" / (mode.name + "-" + picture.filename().string())).string();
            if (!WriteThresholdedPng(picture.string(), input, *mode.thresholdPercent)) {
                figures.problem = "cannot write " + input;
                return figures;
            }
        }
        std::vector<std::string> args = mode.converterArgs;
        args.insert(args.end(), {"--format", "text", "-q"});
        const ConverterResult run = RunConverter(options.cli, args, input, options.runs);
        if (!run.ok) {
            figures.problem = run.problem;
            return figures;
        }
        const ArtText text = ReadArtText(run.text);
        const CellGrid grid = GridOf(mode);
        const int columns = std::max(grid.Columns(grey.width), static_cast<int>(text.widestLine));
        const int rows = static_cast<int>(text.lines.size());
        if (rows != grid.Rows(grey.height) || static_cast<int>(text.widestLine) > grid.Columns(grey.width))
            std::cerr << "note: " << mode.name << " " << figures.picture << ": " << rows << " lines, widest "
                      << text.widestLine << " base characters; the grid gives " << grid.Rows(grey.height) << " x "
                      << grid.Columns(grey.width) << "\n";
        art = renderer.Render(text.lines, columns);
        const ArtScore score = ScoreArt(grey, grid, columns, rows, GreyFromSurface(art.get()),
                                        renderer.LineHeight());
        figures.ok = true;
        figures.ssim = score.ssim;
        figures.correlation = score.correlation;
        figures.characters = text.characters;
        figures.lines = text.lines.size();
        figures.cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
        figures.seconds = run.seconds;
        return figures;
    }
};
} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--cli") {
            options.cli = value;
        } else if (arg == "--set") {
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return Usage("--set takes NAME=DIR");
            PictureSet set{value.substr(0, equals), PngFiles(value.substr(equals + 1))};
            if (set.pictures.empty())
                return Usage("no PNG pictures in " + value.substr(equals + 1));
            options.sets.push_back(set);
        } else if (arg == "--mode") {
            options.modeTexts.push_back(value);
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--runs") {
            options.runs = std::atoi(value.c_str());
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (options.sets.empty())
        return Usage("no picture set given");
    if (options.modeTexts.empty())
        options.modeTexts = DefaultModes();

    const std::string help = ConverterHelp(options.cli);
    if (help.empty())
        return Usage("cannot run " + options.cli + " --help");
    std::vector<BenchMode> modes;
    for (const std::string& written : options.modeTexts) {
        std::string problem;
        std::optional<BenchMode> mode = ParseMode(written, problem);
        if (!mode)
            return Usage(problem);
        const std::string missing = MissingOption(*mode, help);
        if (missing.empty())
            modes.push_back(*mode);
        else
            std::cout << "skipped mode " << mode->name << ": the converter does not offer " << missing << "\n";
    }
    std::error_code error;
    fs::create_directories(options.out / "pre", error);

    Bench bench{options, ArtRenderer(), Montage(kMontageHeight)};
    const double sigma = kViewingBlurLines * bench.renderer.LineHeight();
    std::printf("converter %s; art drawn in %s, lines %d px apart, \".\" advance %.2f px;\n"
                "both images blurred with sigma %.1f px (%.1f line heights), compared at 1 px = 1 sigma; "
                "us/cell: best wall time of %d runs / (lines x grid columns)\n\n",
                options.cli.c_str(), bench.renderer.FontName().c_str(), bench.renderer.LineHeight(),
                bench.renderer.Advance(), sigma, kViewingBlurLines, std::max(options.runs, 1));
    std::fflush(stdout);

    std::vector<ModeFigures> results;
    for (const BenchMode& mode : modes) {
        std::string args = Joined(mode.converterArgs);
        if (mode.thresholdPercent)
            args += (args.empty() ? "" : " ") + std::string("[picture made black and white at ") +
                    std::to_string(*mode.thresholdPercent) + " % luma first]";
        results.push_back({mode.name, args, {}});
    }
    for (const PictureSet& set : options.sets) {
        for (const fs::path& picture : set.pictures) {
            SurfaceHandle original(cairo_image_surface_create_from_png(picture.string().c_str()));
            const GreyImage grey = GreyFromSurface(original.get());
            bench.montage.StartRow();
            bench.montage.Add(original.get(), picture.stem().string());
            for (size_t m = 0; m < modes.size(); ++m) {
                SurfaceHandle art;
                PictureFigures figures = grey.width > 0
                                             ? bench.Measure(modes[m], picture, grey, art)
                                             : PictureFigures{set.name, picture.stem().string(), false,
                                                              "cannot read the picture", 0, 0, 0, 0, 0, 0};
                figures.set = set.name;
                if (art)
                    bench.montage.Add(art.get(), modes[m].name);
                results[m].pictures.push_back(figures);
            }
        }
    }
    for (const ModeFigures& mode : results)
        PrintModeTable(std::cout, mode);
    PrintSummary(std::cout, results);
    const fs::path montagePath = options.out / "montage.png";
    if (!bench.montage.Write(montagePath.string())) {
        std::cerr << "similarity: cannot write " << montagePath << "\n";
        return 1;
    }
    std::cout << "\nmontage: " << fs::absolute(montagePath).string() << "\n";
    return 0;
}
