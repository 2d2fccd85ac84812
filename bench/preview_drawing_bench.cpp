// What showing art fitted in the page's font costs the preview: its document as text (what
// the web view would lay out itself) against the document with the art drawn by Pango
// (drawing, PNG, base64), for the art of a 2400 x 1600 picture read as Photo.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/run_settings.h"
#include "output/art_drawing.h"
#include "output/html_document.h"

namespace {

// Smooth shading with discs and fine stripes: every amount of ink, and edges.
wxImage Picture()
{
    wxImage picture(2400, 1600);
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            double grey = 128 + 100 * std::sin(x / 170.0) * std::cos(y / 130.0);
            if (std::hypot(x - 1500, y - 700) < 350)
                grey = 40 + 30 * std::sin(y / 9.0);
            picture.SetRGB(x, y, static_cast<unsigned char>(grey), static_cast<unsigned char>(grey),
                           static_cast<unsigned char>(grey));
        }
    return picture;
}

const std::string& Body()
{
    static const std::string body = [] {
        RunSettings settings;
        settings.reading = PictureReading::Photo;
        FitInThePlacesFont(settings);
        RunObserver quiet;
        std::string bytes;
        AppendUtf8(bytes, ConvertPicture(Picture(), settings, 2, quiet).text);
        return bytes;
    }();
    return body;
}

void BM_TextDocument(benchmark::State& state)
{
    const std::string& body = Body();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PreviewDocumentUtf8(body, kPreviewFontSize, DocumentLook::Preview));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_TextDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_DrawnDocument(benchmark::State& state)
{
    const std::string& body = Body();
    size_t size = 0;
    for (auto _ : state) {
        const std::string document =
            PreviewDocumentUtf8(body, kPreviewFontSize, DocumentLook::Preview.In(FontProfileId::Document));
        size = document.size();
        benchmark::DoNotOptimize(document);
    }
    state.counters["document_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_DrawnDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
