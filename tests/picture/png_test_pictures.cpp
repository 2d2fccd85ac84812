/*
 * Builds PNG test pictures with libpng from a PngOptions description, and reads and repairs their
 * chunks. EncodeTestPng draws seeded samples, fills a Writing with the palette, transparency
 * entries, text and row pointers, then calls Write to run libpng's writer into a string. A libpng
 * error jumps back into Write, which returns false, and EncodeTestPng then returns an empty
 * string. ReadPngChunks lists the chunks after the signature, and FixPngChunkCrc rewrites a
 * chunk's CRC after its bytes have been changed.
 */
#include "png_test_pictures.h"

#include <algorithm>
#include <random>

#include <png.h>
#include <zlib.h>

namespace {

// libpng's error handler must not return; the jump lands at the setjmp in Write, which turns any
// encoder error into a false result.
extern "C" void LeavePngEncoder(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are dropped so the encoder prints nothing during a test run.
extern "C" void KeepPngEncoderQuiet(png_structp, png_const_charp) {}

// The io pointer is the Writing's bytes string, so each output block is appended in the order
// libpng produces it.
extern "C" void AppendPngBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

extern "C" void FlushNoPngBytes(png_structp) {}

// A palette pixel is one sample, its index into the palette.
int Channels(PngColour colour)
{
    switch (colour) {
    case PngColour::Grey:
    case PngColour::Palette: return 1;
    case PngColour::GreyAlpha: return 2;
    case PngColour::Rgb: return 3;
    case PngColour::Rgba: return 4;
    }
    // Reached only for a value outside the enum; falls back to RGB's three channels.
    return 3;
}

int ColourType(PngColour colour)
{
    switch (colour) {
    case PngColour::Grey: return PNG_COLOR_TYPE_GRAY;
    case PngColour::GreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngColour::Palette: return PNG_COLOR_TYPE_PALETTE;
    case PngColour::Rgb: return PNG_COLOR_TYPE_RGB;
    case PngColour::Rgba: return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    return PNG_COLOR_TYPE_RGB;
}

// Big-endian, as PNG stores lengths and CRCs: bytes 00 00 01 0D give 269.
uint32_t Be32(const unsigned char* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Samples of the picture, `channels` a pixel, each in [0, 2^depth): gradients over the
// whole range, slanted stripes, a disc with a hard border, and noise. The alpha channel
// (the last of GreyAlpha and Rgba) has transparent and half-transparent patches.
std::vector<uint32_t> Samples(const PngOptions& o, int channels)
{
    std::mt19937 rng(o.seed);
    // The largest sample: depth 4 gives 15, depth 16 gives 65535.
    const uint32_t top = (uint32_t{1} << o.depth) - 1;
    // At least 1, so a one-pixel-wide or one-pixel-high picture does not divide by zero in the
    // ramps.
    const int64_t spanX = std::max(1, o.width - 1), spanY = std::max(1, o.height - 1);
    const bool withAlpha = o.colour == PngColour::GreyAlpha || o.colour == PngColour::Rgba;
    std::vector<uint32_t> samples(static_cast<size_t>(o.width) * o.height * channels);
    uint32_t* p = samples.data();
    for (int y = 0; y < o.height; ++y) {
        for (int x = 0; x < o.width; ++x) {
            const bool stripe = (x / 3 + y / 5) % 4 < 2;
            const int64_t dx = 2 * x - o.width, dy = 2 * y - o.height;
            // Doubled offsets from the centre avoid fractions: for 17x9 the bound is (289+81)/8 =
            // 46, and the pixel (8, 4) gives 1+1 = 2, inside.
            const bool disc = dx * dx + dy * dy < (int64_t{o.width} * o.width + int64_t{o.height} * o.height) / 8;
            for (int c = 0; c < channels; ++c) {
                uint32_t v;
                if (withAlpha && c == channels - 1) {
                    v = o.transparency == PngTransparency::AllOpaque ? top
                        : disc                                      ? top
                        : stripe                                    ? 0
                                                                    : top / 2;
                } else if (o.colour == PngColour::Palette) {
                    // Masking with top keeps each index below 2^depth, which is exactly the number
                    // of palette entries.
                    v = rng() & top;
                } else {
                    // Even channels ramp across, odd ones down: for width 17 at depth 8, x = 8
                    // gives 8*255/16 = 127.
                    const int64_t ramp = c % 2 == 0 ? x * int64_t{top} / spanX : y * int64_t{top} / spanY;
                    // Noise of about an eighth of the range either way: at depth 8 the offset lies
                    // in [-31, 33].
                    const int64_t noisy = ramp + static_cast<int64_t>(rng() % (top / 4 + 1)) - top / 8;
                    // Where stripe and disc differ the value is inverted; clamping keeps noisy
                    // values in [0, top].
                    v = static_cast<uint32_t>(std::clamp<int64_t>(stripe != disc ? top - noisy : noisy, 0, top));
                }
                *p++ = v;
            }
        }
    }
    return samples;
}

// Everything that lives across the library's jump back on error.
struct Writing {
    // Kept in a struct owned by EncodeTestPng rather than in locals of Write, so their values stay
    // valid after the jump back and can be destroyed.
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string bytes;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    png_color_16 transparentColour{};
    png_text text{};
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
};

bool Write(Writing& w, const PngOptions& o)
{
    // setjmp returns nonzero only when LeavePngEncoder jumps back here.
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, &w.bytes, AppendPngBytes, FlushNoPngBytes);
    // The compression buffer size bounds each IDAT chunk, so a small value splits the pixel data
    // into many chunks.
    if (o.pixelChunkBytes > 0)
        png_set_compression_buffer_size(w.png, o.pixelChunkBytes);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(o.width), static_cast<png_uint_32>(o.height), o.depth,
                 ColourType(o.colour), o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (o.colour == PngColour::Palette) {
        png_set_PLTE(w.png, w.info, w.palette.data(), static_cast<int>(w.palette.size()));
        if (!w.paletteAlpha.empty())
            png_set_tRNS(w.png, w.info, w.paletteAlpha.data(), static_cast<int>(w.paletteAlpha.size()), nullptr);
    } else if (o.transparency != PngTransparency::None &&
               (o.colour == PngColour::Grey || o.colour == PngColour::Rgb)) {
        // Grey and RGB take a single transparent colour; GreyAlpha and Rgba have their own alpha
        // channel.
        png_set_tRNS(w.png, w.info, nullptr, 0, &w.transparentColour);
    }
    if (o.gamma > 0)
        png_set_gAMA(w.png, w.info, o.gamma);
    png_write_info(w.png, w.info);
    // Rows below 8 bits hold a byte per sample; packing makes libpng squeeze them into bits.
    png_set_packing(w.png);
    // Needed so png_write_image writes all seven Adam7 passes of an interlaced picture.
    png_set_interlace_handling(w.png);
    png_write_image(w.png, w.rows.data());
    // Set after png_write_info, so png_write_end writes the text chunk after the pixel data.
    if (o.textAfterPixels)
        png_set_text(w.png, w.info, &w.text, 1);
    png_write_end(w.png, w.info);
    return true;
}

} // namespace

std::string EncodeTestPng(const PngOptions& o)
{
    const int channels = Channels(o.colour);
    const std::vector<uint32_t> samples = Samples(o, channels);
    Writing w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LeavePngEncoder, KeepPngEncoderQuiet);
    if (!w.png)
        return std::string();
    w.info = png_create_info_struct(w.png);

    // A seed different from the one Samples uses, so palette colours do not follow the pixel
    // noise.
    std::mt19937 rng(o.seed * 7 + 1);
    if (o.colour == PngColour::Palette) {
        const int entries = 1 << std::min(o.depth, 8);
        for (int i = 0; i < entries; ++i)
            w.palette.push_back(png_color{static_cast<png_byte>(rng()), static_cast<png_byte>(rng()),
                                          static_cast<png_byte>(rng())});
        if (o.transparency != PngTransparency::None) {
            // Fewer alpha values than entries: the others are opaque.
            w.paletteAlpha.resize(std::max(1, entries / 2), 255);
            if (o.transparency == PngTransparency::SomeTransparent)
                for (size_t i = 0; i < w.paletteAlpha.size(); i += 2)
                    w.paletteAlpha[i] = static_cast<png_byte>(i * 37 % 200);
        }
    }
    const uint32_t top = (uint32_t{1} << o.depth) - 1;
    if (o.transparency == PngTransparency::SomeTransparent) {
        // The colour of the first pixel.
        w.transparentColour.gray = static_cast<png_uint_16>(samples[0]);
        w.transparentColour.red = static_cast<png_uint_16>(samples[0]);
        w.transparentColour.green = static_cast<png_uint_16>(channels > 1 ? samples[1] : 0);
        w.transparentColour.blue = static_cast<png_uint_16>(channels > 2 ? samples[2] : 0);
    } else {
        // Grey: a level just off the top, made absent from the picture; RGB: a colour no
        // pixel has (the pattern's channels never are all at these odd values at once).
        w.transparentColour.gray = static_cast<png_uint_16>(top);
        w.transparentColour.red = static_cast<png_uint_16>(top);
        w.transparentColour.green = 1;
        w.transparentColour.blue = static_cast<png_uint_16>(top);
    }
    std::vector<uint32_t> stored = samples;
    // Clamping to top - 1 keeps the grey level top out of the stored picture, so it never matches
    // the transparent level.
    if (o.transparency == PngTransparency::AllOpaque && o.colour == PngColour::Grey)
        for (uint32_t& v : stored)
            v = std::min(v, top - 1);
    // Any pixel equal to (top, 1, top) gets green 2, so no stored pixel matches the transparent
    // colour.
    if (o.transparency == PngTransparency::AllOpaque && o.colour == PngColour::Rgb)
        for (size_t i = 0; i + 2 < stored.size(); i += 3)
            if (stored[i] == top && stored[i + 1] == 1 && stored[i + 2] == top)
                stored[i + 1] = 2;

    static char keyword[] = "Comment";
    static char comment[] = "written after the pixels";
    w.text.compression = PNG_TEXT_COMPRESSION_NONE;
    w.text.key = keyword;
    w.text.text = comment;

    // Samples of 8 bits and less take a byte each (the library packs them); 16-bit ones
    // two, high byte first.
    const int sampleBytes = o.depth == 16 ? 2 : 1;
    // Width 3 RGB at 16 bits gives 3*3*2 = 18 bytes a row.
    const size_t stride = static_cast<size_t>(o.width) * channels * sampleBytes;
    w.pixels.resize(stride * o.height);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (sampleBytes == 2) {
            w.pixels[2 * i] = static_cast<png_byte>(stored[i] >> 8);
            w.pixels[2 * i + 1] = static_cast<png_byte>(stored[i]);
        } else {
            w.pixels[i] = static_cast<png_byte>(stored[i]);
        }
    }
    for (int y = 0; y < o.height; ++y)
        w.rows.push_back(w.pixels.data() + y * stride);

    // Write runs only if the info struct was created; otherwise the result is an empty string.
    const bool written = w.info && Write(w, o);
    png_destroy_write_struct(&w.png, w.info ? &w.info : nullptr);
    return written ? w.bytes : std::string();
}

std::vector<PngChunk> ReadPngChunks(const std::string& png)
{
    std::vector<PngChunk> chunks;
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
    // Skips the 8-byte PNG signature.
    size_t at = 8;
    // Each chunk needs 12 bytes besides its data: length, type and CRC.
    while (at + 12 <= png.size()) {
        const size_t length = Be32(bytes + at);
        // A chunk whose stated length runs past the end stops the list, so a cut file lists only
        // its whole chunks.
        if (length > png.size() - at - 12)
            break;
        chunks.push_back(PngChunk{at, length, png.substr(at + 4, 4)});
        at += 12 + length;
    }
    return chunks;
}

void FixPngChunkCrc(std::string& png, const PngChunk& chunk)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
    // The CRC covers type and data, not the length field: it starts 4 bytes into the chunk and
    // spans length + 4 bytes.
    const uLong crc = crc32(crc32(0, Z_NULL, 0), bytes + chunk.offset + 4, static_cast<uInt>(chunk.length + 4));
    // The CRC is stored right after the data, high byte first.
    const size_t at = chunk.offset + 8 + chunk.length;
    for (int i = 0; i < 4; ++i)
        png[at + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
}
