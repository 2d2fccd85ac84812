// PNG pictures made in memory for tests, with the system's PNG library: a seeded pattern
// of gradients, hard edges and noise over the whole range of the samples, in every colour
// type and bit depth, with or without transparency and interlacing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PngColour { Grey, GreyAlpha, Palette, Rgb, Rgba };

enum class PngTransparency {
    None,
    // A tRNS chunk: for grey and RGB a colour that the picture holds; for a palette some
    // entries below full opacity.
    SomeTransparent,
    // A tRNS chunk that makes nothing transparent: a colour that the picture never holds,
    // or palette entries all fully opaque. With an alpha channel (GreyAlpha, Rgba): every
    // pixel opaque.
    AllOpaque,
};

struct PngOptions {
    int width = 64;
    int height = 48;
    PngColour colour = PngColour::Rgb;
    int depth = 8; // bits a sample (a palette index for Palette)
    PngTransparency transparency = PngTransparency::None;
    bool interlaced = false;
    double gamma = 0;           // a gAMA chunk with this gamma when above 0
    bool textAfterPixels = false; // a tEXt chunk between the pixel data and the end
    size_t pixelChunkBytes = 0; // the size of the IDAT chunks; 0 for the library's own
    uint32_t seed = 1;
};

// The whole PNG file; empty when the library refused the options.
std::string EncodeTestPng(const PngOptions& options);

// A chunk of a PNG file: `offset` is that of its length field; it ends at offset + 12 + length.
struct PngChunk {
    size_t offset;
    size_t length;
    std::string type;
};
std::vector<PngChunk> ReadPngChunks(const std::string& png);

// Sets the CRC of the chunk at `offset` to the one its type and data call for.
void FixPngChunkCrc(std::string& png, const PngChunk& chunk);
