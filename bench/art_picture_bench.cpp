// What writing the art as a PNG picture costs: the art of a 16 MP photo (4896 x 3264) read
// as Photo, at the picture's own size and at 1185 columns (a drawing of about 16 MP), drawn
// band by band and encoded; beside it, for the large art, the preview's drawing of the whole
// picture at once. Time per picture, the picture's size, and how far the drawing raised the
// process's peak memory (the art is made in a child process, so that the conversion's own
// peak does not hide the drawing's; the band drawing runs first).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/run_settings.h"
#include "output/art_drawing.h"
#include "output/art_painting.h"
#include "output/art_picture.h"
#include "output/html_document.h"

namespace {

// Smooth shading with discs and fine stripes: every amount of ink, and edges.
wxImage Picture()
{
    wxImage picture(4896, 3264);
    unsigned char* rgb = picture.GetData();
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            double grey = 128 + 100 * std::sin(x / 340.0) * std::cos(y / 260.0);
            if (std::hypot(x - 3000, y - 1400) < 700)
                grey = 40 + 30 * std::sin(y / 9.0);
            const auto g = static_cast<unsigned char>(grey);
            unsigned char* p = rgb + 3 * (static_cast<size_t>(y) * picture.GetWidth() + x);
            p[0] = p[1] = p[2] = g;
        }
    return picture;
}

// The lines of the art at `columns` (kNoSize: the picture's own size), made in a child
// process and handed back through a pipe.
std::vector<std::string> ArtLines(int columns)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        RunSettings settings;
        settings.reading = PictureReading::Photo;
        settings.columns = columns;
        FitInThePlacesFont(settings);
        RunObserver quiet;
        std::string bytes;
        AppendUtf8(bytes, ConvertPicture(Picture(), settings, 2, quiet).text);
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t n = write(ends[1], bytes.data() + at, bytes.size() - at);
            if (n <= 0)
                _exit(1);
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string body;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        body.append(buffer, static_cast<size_t>(n));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return BodyLines(body);
}

const std::vector<std::string>& Lines(int columns)
{
    static const std::vector<std::string> own = ArtLines(kNoSize);
    static const std::vector<std::string> large = ArtLines(1185);
    return columns == kNoSize ? own : large;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void SetSizeCounters(benchmark::State& state, const std::vector<std::string>& lines, size_t pngBytes, double peakBefore)
{
    ArtPainter painter(DocumentLook::Light);
    const double width = painter.Measure(lines, false) + 2 * kDrawingMargin;
    const double height = static_cast<double>(lines.size()) * painter.LineHeight() + 2 * kDrawingMargin;
    state.counters["width"] = width;
    state.counters["height"] = height;
    state.counters["megapixels"] = width * height / 1e6;
    state.counters["png_MB"] = static_cast<double>(pngBytes) / 1e6;
    state.counters["peak_rise_MB"] = PeakMegabytes() - peakBefore;
}

void BM_PngInBands(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const std::vector<std::string>& lines = Lines(columns);
    const double peakBefore = PeakMegabytes();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const std::string problem = WriteArtPicture(lines, DocumentLook::Light, ArtPictureOptions(),
                                                    [&bytes](const char*, size_t size) {
                                                        bytes += size;
                                                        return true;
                                                    });
        if (!problem.empty())
            state.SkipWithError(problem.c_str());
    }
    SetSizeCounters(state, lines, bytes, peakBefore);
}
BENCHMARK(BM_PngInBands)->Arg(kNoSize)->Arg(1185)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WholeDrawing(benchmark::State& state)
{
    const std::vector<std::string>& lines = Lines(1185);
    const double peakBefore = PeakMegabytes();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::optional<DrawnArt> drawn = DrawArt(lines, DocumentLook::Light.In(FontProfileId::Document));
        if (!drawn)
            state.SkipWithError("not drawn");
        bytes = drawn ? drawn->png.size() : 0;
    }
    SetSizeCounters(state, lines, bytes, peakBefore);
}
BENCHMARK(BM_WholeDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
