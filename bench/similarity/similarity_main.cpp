// Similarity benchmark: how recognisable the converter's text art is where it is read. For
// every profile (the window's document in the web view's engine, each paste target's boxes
// in the place's font, size, line height and theme; see render_profiles.h), every picture
// of the given sets and every mode, runs the converter (timed), draws the art as a reader
// sees it, and scores it against the picture (art_score.h); also measures how far each
// row's ink leaves its line box, and for a target its boxes against the place's limits.
// Prints a table per profile and mode and a summary, and writes a montage PNG per profile.
//   similarity --set NAME=DIR [--set NAME=DIR ...] --fonts DIR [--cli PATH] [--snapshot PATH]
//              [--profile NAME ...] [--mode NAME=ARGS ...] [--out DIR] [--runs N]
// Without --profile the default profiles are drawn, without --mode the default modes (see
// DefaultModes); a mode whose options the converter does not list in --help is skipped.
// The web view profiles need a display and bench/webview_snapshot (--snapshot).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "art_score.h"
#include "art_text.h"
#include "bench_modes.h"
#include "bench_table.h"
#include "cli/command_line.h"
#include "converter_run.h"
#include "engine/image_preparation.h"
#include "engine/run_settings.h"
#include "montage.h"
#include "output/art_drawing.h"
#include "output/html_document.h"
#include "target_renderer.h"
#include "pasted_boxes.h"
#include "picture_threshold.h"
#include "render_profiles.h"
#include "webview_renderer.h"

namespace fs = std::filesystem;

namespace {
struct PictureSet {
    std::string name;
    std::vector<fs::path> pictures; // PNG files, sorted
};

struct Options {
    std::string cli = "build/krevoimg-cli";
    std::string snapshot = "build/bench/webview_snapshot";
    fs::path fonts = "build/bench-fonts";
    std::vector<PictureSet> sets;
    std::vector<std::string> modeTexts;
    std::vector<std::string> profiles;
    fs::path out = "build/similarity";
    int runs = 3;
};

constexpr int kMontageHeight = 220;

int Usage(const std::string& problem)
{
    std::cerr << "similarity: " << problem << "\n"
              << "usage: similarity --set NAME=DIR [--set NAME=DIR ...] --fonts DIR [--cli PATH] [--snapshot PATH]\n"
                 "                  [--profile NAME ...] [--mode NAME=ARGS ...] [--out DIR] [--runs N]\n";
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

// The cell grid the converter's arguments give, read by the converter's own parser: the
// grid settings, the font the marks are fitted in (its cells take the font's proportions)
// and the border.
CellGrid GridOf(std::vector<std::string> args)
{
    args.push_back("picture.png");
    const RunSettings settings = ParseCommandLine(args).options.settings;
    const CellSteps steps = CellStepsFor(settings);
    CellGrid grid;
    grid.stepX = steps.horizontal;
    grid.stepY = steps.vertical;
    grid.margin = settings.border ? 10 : 0;
    return grid;
}

// The document the converter wrote, as the window's preview shows the same art: the body
// (its second line) in the preview's own look, drawn as the preview draws art fitted in
// the page's font (the converter's document then names that font's line height). A drawing
// sets its characters at the font's own advances, where the web view rounds them to whole
// pixels: `drawnAdvance` is the drawing's (of the full stop), 0 for a document of text.
std::string AsThePreviewShowsIt(const std::string& document, double& drawnAdvance)
{
    drawnAdvance = 0;
    const size_t first = document.find('\n');
    const size_t second = first == std::string::npos ? first : document.find('\n', first + 1);
    if (second == std::string::npos)
        return document;
    const std::string header = document.substr(0, first);
    DocumentLook look = DocumentLook::Preview;
    if (header.find("line-height:") != std::string::npos)
        look = look.In(FontProfileId::Document);
    const std::string shown = PreviewDocumentUtf8(std::string_view(document).substr(first + 1, second - first - 1),
                                                  kPreviewFontSize, look);
    if (shown.find("<img ") != std::string::npos)
        drawnAdvance = MeasuredProfile(FontProfileId::Document).advance[0];
    return shown;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

bool WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file);
}

size_t BaseCharacters(const std::string& row)
{
    return ReadArtText(row).baseCharacters;
}

// The converter's arguments for a profile: the window's document, or text (boxes for a target).
// An argument "@place" stands for the place's font profile: the target, or "document".
std::vector<std::string> ConverterArgs(const BenchMode& mode, const RenderProfile& profile)
{
    std::vector<std::string> args = mode.converterArgs;
    for (std::string& arg : args) {
        if (arg == "@place")
            arg = profile.target.empty() ? "document" : profile.target;
    }
    if (profile.renderer == Renderer::Pango)
        args.insert(args.end(), {"--format", "text"});
    if (!profile.target.empty())
        args.insert(args.end(), {"--target", profile.target});
    args.push_back("-q");
    return args;
}

struct Bench {
    const Options& options;
    // Conversions by picture and arguments: the two window profiles read the same documents.
    std::map<std::string, ConverterResult> conversions;

    const ConverterResult& Convert(const std::string& input, const std::vector<std::string>& args)
    {
        const std::string key = input + "\n" + Joined(args);
        auto found = conversions.find(key);
        if (found == conversions.end())
            found = conversions.emplace(key, RunConverter(options.cli, args, input, options.runs)).first;
        return found->second;
    }

    // One picture in one mode; `crop` receives what was scored, for the montage.
    PictureFigures Measure(const RenderProfile& profile, const BenchMode& mode, const fs::path& picture,
                           const GreyImage& grey, WebViewRenderer* webView, const TargetRenderer* pango,
                           const fs::path& workDir, GreyImage& crop)
    {
        PictureFigures figures;
        figures.picture = picture.stem().string();
        std::string input = picture.string();
        if (mode.thresholdPercent) {
            input = (options.out / "pre" / (mode.name + "-" + picture.filename().string())).string();
            if (!fs::exists(input) && !WriteThresholdedPng(picture.string(), input, *mode.thresholdPercent)) {
                figures.problem = "cannot write " + input;
                return figures;
            }
        }
        const ConverterResult& run = Convert(input, ConverterArgs(mode, profile));
        if (!run.ok) {
            figures.problem = run.problem;
            return figures;
        }
        std::vector<std::string> rows;
        fs::path document;
        double drawnAdvance = 0;
        if (profile.renderer == Renderer::WebView) {
            rows = DocumentRows(run.text);
            document = fs::absolute(workDir / (figures.picture + "-" + mode.name + ".xhtml"));
            if (!WriteFile(document, AsThePreviewShowsIt(run.text, drawnAdvance))) {
                figures.problem = "cannot write " + document.string();
                return figures;
            }
        } else {
            const PastedBoxes pasted = ReadPastedBoxes(run.text);
            rows = pasted.rows;
            const std::vector<PlaceLimit> limits = PlaceLimits(profile.target);
            figures.boxes = profile.target.empty() ? 0 : pasted.boxes.size();
            for (const std::string& box : profile.target.empty() ? std::vector<std::string>() : pasted.boxes) {
                bool over = false;
                for (const PlaceLimit& limit : limits) {
                    const double share = static_cast<double>(CountText(box, limit.unit)) / limit.maximum;
                    figures.largestShare = std::max(figures.largestShare, share);
                    over = over || share > 1;
                }
                figures.boxesOverLimit += over ? 1 : 0;
            }
        }
        if (rows.empty()) {
            figures.problem = "no art";
            return figures;
        }
        // The converter leaves out blank rows at the end (the border below): they show as
        // empty lines all the same.
        const CellGrid grid = GridOf(ConverterArgs(mode, profile));
        while (static_cast<int>(rows.size()) < grid.Rows(grey.height))
            rows.emplace_back();
        size_t widest = 0;
        for (const std::string& row : rows) {
            figures.characters += ReadArtText(row).characters;
            widest = std::max(widest, BaseCharacters(row));
            figures.mostMarks = std::max(figures.mostMarks, MostMarksOnABase(row));
        }
        const int columns = std::max(grid.Columns(grey.width), static_cast<int>(widest));
        const int rowCount = static_cast<int>(rows.size());
        if (rowCount > grid.Rows(grey.height) || static_cast<int>(widest) > grid.Columns(grey.width))
            std::cerr << "note: " << profile.name << " " << mode.name << " " << figures.picture << ": " << rowCount
                      << " rows, widest " << widest << " base characters; the grid gives " << grid.Rows(grey.height)
                      << " x " << grid.Columns(grey.width) << "\n";

        RenderedArt art;
        if (webView) {
            std::string problem;
            if (!webView->Render(document.string(), rowCount, profile, art, problem)) {
                figures.problem = problem;
                return figures;
            }
            if (drawnAdvance > 0)
                art.advance = drawnAdvance;
        } else {
            art = pango->Render(rows, columns);
        }
        crop = TextGridCrop(art, columns, rowCount, profile);
        // What was scored, at its own size, to look at.
        SurfaceHandle shown(SurfaceFromGrey(crop));
        cairo_surface_write_to_png(shown.get(),
                                   (workDir / (figures.picture + "-" + mode.name + "-crop.png")).string().c_str());
        const GreyImage reference = ThemedReference(grey, grid, columns, rowCount, profile, crop.width, crop.height);
        const double fontPixels = webView && webView->FontPixels() > 0 ? webView->FontPixels() : profile.fontPixels;
        const ReadingScores scores = ScoreReading(reference, crop, fontPixels);
        figures.ssim = scores.ssim;
        figures.flatSsim = scores.flat;
        figures.aspect = (static_cast<double>(crop.height) / crop.width) /
                         (static_cast<double>(rowCount * grid.stepY) / (columns * grid.stepX));
        for (const RowReach& reach : art.rows) {
            figures.reachUp = std::max(figures.reachUp, reach.up);
            figures.reachDown = std::max(figures.reachDown, reach.down);
            figures.rowsReaching += std::max(reach.up, reach.down) > 2 ? 1 : 0;
        }
        figures.ok = true;
        figures.rows = rows.size();
        figures.cells = rows.size() * static_cast<size_t>(columns);
        figures.seconds = run.seconds;
        return figures;
    }
};

// The family fontconfig gives for `family` with the fonts of `fontConfig`.
std::string MatchedFamily(const fs::path& fontConfig, const std::string& family)
{
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(fontConfig.c_str()), FcTrue);
    FcConfigBuildFonts(config);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string matched = "nothing";
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        matched = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return matched;
}

// The layout a profile gives, for the table's heading.
std::string Describe(const RenderProfile& profile, const TargetRenderer* pango, const fs::path& fontConfig)
{
    std::ostringstream text;
    text << "profile " << profile.name << ": ";
    if (pango) {
        text << "Pango, " << pango->FontName() << " (asked for " << profile.family << "), line boxes "
             << profile.lineHeight << " px, ascent " << pango->Ascent() << " + descent " << pango->Descent()
             << " px, \".\" advance " << pango->Advance() << " px";
    } else {
        text << "WebKitGTK drawing the window's preview (DejaVu Sans first; fontconfig gives "
             << MatchedFamily(fontConfig, "Verdana") << " for the document's Verdana)";
    }
    text << "; " << (profile.dark ? "dark" : "light") << " theme (text " << profile.text.red << ","
         << profile.text.green << "," << profile.text.blue << " on " << profile.background.red << ","
         << profile.background.green << "," << profile.background.blue << "); fonts " << fontConfig.string();
    if (!profile.target.empty())
        text << "; --target " << profile.target;
    return text.str();
}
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
        } else if (arg == "--snapshot") {
            options.snapshot = value;
        } else if (arg == "--fonts") {
            options.fonts = value;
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
        } else if (arg == "--profile") {
            if (!FindRenderProfile(value))
                return Usage("unknown profile " + value);
            options.profiles.push_back(value);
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
    if (options.profiles.empty()) {
        for (const RenderProfile& profile : RenderProfiles()) {
            if (profile.byDefault)
                options.profiles.push_back(profile.name);
        }
    }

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

    std::printf("converter %s; the text grid cropped from each drawing (shifted up %.1f line heights), the\n"
                "picture's cells box-resized onto it; both blurred with sigma %.0f px and compared by SSIM with a\n"
                "Gaussian window of sigma %.0f px, both at a 13 px font and scaled with the font size;\n"
                "us/cell: best wall time of %d runs / (rows x grid columns)\n\n",
                options.cli.c_str(), kInkShiftLines, kBlurSigmaAt13, kWindowSigmaAt13, std::max(options.runs, 1));
    std::fflush(stdout);

    Bench bench{options, {}};
    std::vector<ModeFigures> results;
    for (const std::string& name : options.profiles) {
        const RenderProfile& profile = *FindRenderProfile(name);
        const fs::path fontConfig = fs::absolute(options.fonts / (profile.fontSetting + ".conf"));
        if (!fs::exists(fontConfig))
            return Usage("no font setting " + fontConfig.string() + " (bench/prepare_fonts.sh makes it)");
        const fs::path workDir = options.out / profile.name;
        fs::create_directories(workDir, error);
        std::unique_ptr<WebViewRenderer> webView;
        std::unique_ptr<TargetRenderer> pango;
        if (profile.renderer == Renderer::WebView)
            webView = std::make_unique<WebViewRenderer>(options.snapshot, fontConfig.string(),
                                                        (workDir / "webview.log").string());
        else
            pango = std::make_unique<TargetRenderer>(profile, fontConfig.string());
        std::cout << Describe(profile, pango.get(), fontConfig) << "\n";
        std::cout.flush();

        const size_t first = results.size();
        for (const BenchMode& mode : modes) {
            std::string args = Joined(mode.converterArgs);
            if (mode.thresholdPercent)
                args += (args.empty() ? "" : " ") + std::string("[picture made black and white at ") +
                        std::to_string(*mode.thresholdPercent) + " % luma first]";
            results.push_back({profile.name, mode.name, args, !profile.target.empty(), {}});
        }
        Montage montage(kMontageHeight);
        for (const PictureSet& set : options.sets) {
            for (const fs::path& picture : set.pictures) {
                const GreyImage grey = ReadGreyPng(picture.string());
                montage.StartRow();
                if (grey.width > 0) {
                    SurfaceHandle shown(SurfaceFromGrey(grey));
                    montage.Add(shown.get(), picture.stem().string());
                }
                for (size_t m = 0; m < modes.size(); ++m) {
                    GreyImage crop;
                    PictureFigures figures;
                    if (grey.width > 0)
                        figures = bench.Measure(profile, modes[m], picture, grey, webView.get(), pango.get(),
                                                workDir, crop);
                    else
                        figures.problem = "cannot read the picture";
                    figures.set = set.name;
                    figures.picture = picture.stem().string();
                    if (crop.width > 0) {
                        SurfaceHandle shown(SurfaceFromGrey(crop));
                        montage.Add(shown.get(), modes[m].name);
                    }
                    results[first + m].pictures.push_back(figures);
                }
            }
        }
        if (webView)
            std::cout << "laid out by the web view: " << webView->Layout() << "\n\n";
        for (size_t m = first; m < results.size(); ++m)
            PrintModeTable(std::cout, results[m]);
        const fs::path montagePath = options.out / ("montage-" + profile.name + ".png");
        if (!montage.Write(montagePath.string()))
            std::cerr << "similarity: cannot write " << montagePath << "\n";
        else
            std::cout << "montage: " << fs::absolute(montagePath).string() << "\n\n";
        std::cout.flush();
    }
    PrintSummary(std::cout, results);
    return 0;
}
