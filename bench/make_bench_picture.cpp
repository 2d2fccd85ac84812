// Writes a photo-like test picture (smooth shading, shapes, fine texture) as PNG or JPEG,
// for the end-to-end benchmark. Usage: make_bench_picture WIDTH HEIGHT OUT.(png|jpg)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <wx/image.h>
#include <wx/init.h>

// Returns 2 for wrong usage or a non-positive size, 1 if the picture cannot be saved, 0 otherwise;
// SaveFile picks PNG or JPEG from the name's extension.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUT.(png|jpg)\n", argv[0]);
        return 2;
    }
    wxInitializer init;
    wxInitAllImageHandlers();
    // atoi gives 0 for text that is not a number, so the check below rejects it.
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0)
        return 2;
    wxImage image(width, height, false);
    unsigned char* p = image.GetData();
    // A fixed seed gives the same grain, and so the same picture, on every run of a given size.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            double shade = 0.5 + 0.25 * std::sin(u * 9.0 + std::cos(v * 7.0)) + 0.2 * std::cos(v * 13.0 - u * 3.0);
            const double dx = u - 0.6, dy = v - 0.45;
            // A disc of radius 0.2 (0.04 is 0.2 squared) around (0.6, 0.45) is darkened to 30%.
            if (dx * dx + dy * dy < 0.04)
                shade *= 0.3;
            if (std::fmod(u * 40.0 + v * 25.0, 1.0) < 0.08)
                shade = 0.05;
            const int base = static_cast<int>(shade * 255.0);
            for (int c = 0; c < 3; ++c) {
                // Grain of up to ±12 plus a tint of -10, 0 or +10 per channel: base 100, grain 3,
                // blue gives 113, then clamped to 0..255.
                const int value = base + grain(rng) + (c - 1) * 10;
                p[c] = static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        }
    }
    if (!image.SaveFile(wxString::FromUTF8(argv[3]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
