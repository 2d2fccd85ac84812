/*
 * Builds JPEG files in memory with the JPEG library and finds where their parts lie.
 * JpegTestPattern makes seeded pixels, and EncodeTestJpeg hands them to EncodeJpegOf. EncodeJpegOf
 * checks the buffer size, then runs Compress, which turns library errors into a longjmp back to
 * its setjmp, applies the options and writes one scanline at a time into a memory buffer.
 * ReadJpegLayout walks the markers of a finished file to find each scan's entropy-coded bytes, the
 * first start-of-scan segment and the end marker.
 */
#include "jpeg_test_pictures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <jpeglib.h>

namespace {

// library must stay the first member: LeaveEncoder reaches escape by casting the error manager's
// address, which the library passes as info->err, back to EncoderErrors.
struct EncoderErrors {
    jpeg_error_mgr library;
    jmp_buf escape;
};

// Replaces the library's error_exit, which would end the process, with a jump back into Compress,
// which then destroys the compressor and returns false.
extern "C" void LeaveEncoder(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<EncoderErrors*>(info->err)->escape, 1);
}

// Discards the library's warnings and messages so a test run prints nothing from the encoder.
extern "C" void KeepEncoderQuiet(j_common_ptr) {}

// Keeps noisy sums in byte range: -20 becomes 0 and 300 becomes 255.
unsigned char Clamp(int v) { return static_cast<unsigned char>(std::min(255, std::max(0, v))); }

// YCbCr and Rgb take three RGB input bytes a pixel; Cmyk and Ycck take four CMYK bytes.
int Components(JpegStorage storage)
{
    switch (storage) {
    case JpegStorage::Gray: return 1;
    case JpegStorage::Cmyk:
    case JpegStorage::Ycck: return 4;
    default: return 3;
    }
}

} // namespace

std::vector<unsigned char> JpegTestPattern(int width, int height, int components, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-48, 48);
    // At least 1, so a picture one pixel wide or tall does not divide by zero below.
    const int spanX = std::max(1, width - 1), spanY = std::max(1, height - 1);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * components);
    unsigned char* p = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from 0 at the first column to 255 at the last: for width 17, spanX is 16 and x
            // = 8 gives 127.
            const int gx = x * 255 / spanX, gy = y * 255 / spanY;
            // Hard edges: slanted stripes, and a disc whose border cuts through blocks.
            const bool stripe = (x / 3 + y / 5) % 4 < 2;
            const int dx = 2 * x - width, dy = 2 * y - height;
            // The centre and radius are in doubled coordinates to stay integral; in pixels this is
            // a disc of squared radius (w² + h²) / 32 about the picture's centre.
            const bool disc = dx * dx + dy * dy < (width * width + height * height) / 8;
            // All four noise values are drawn for every pixel, whatever the component count, so
            // the generator advances the same way for gray, RGB and CMYK.
            const int channel[4] = {
                gx + noise(rng),
                (stripe ? 215 : 30) + gy / 8 + noise(rng),
                (disc ? 255 - gy : gy / 2) + noise(rng),
                ((x ^ y) & 4 ? 200 : 40) + noise(rng),
            };
            // Gray mixes the first three channels, weighting the third twice; the fourth channel
            // is used only for four components.
            if (components == 1) {
                *p++ = Clamp((channel[0] + channel[1] + 2 * channel[2]) / 4);
            } else {
                for (int c = 0; c < components; ++c)
                    *p++ = Clamp(channel[c]);
            }
        }
    }
    return pixels;
}

namespace {

// The compression, apart from everything that lives across the library's jump back on error.
struct Compression {
    jpeg_compress_struct info;
    EncoderErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// Returns false, with nothing written, when the library reports an error or when arithmetic coding
// is asked for but not built in.
bool Compress(Compression& z, const JpegOptions& o, const unsigned char* pixels, int components)
{
    // The error manager is installed before jpeg_create_compress, so failures during creation also
    // take the jump.
    z.info.err = jpeg_std_error(&z.errors.library);
    z.errors.library.error_exit = LeaveEncoder;
    z.errors.library.output_message = KeepEncoderQuiet;
    // setjmp returns 0 when first called and nonzero when LeaveEncoder jumps back.
    if (setjmp(z.errors.escape)) {
        jpeg_destroy_compress(&z.info);
        return false;
    }
    jpeg_create_compress(&z.info);
    jpeg_mem_dest(&z.info, &z.buffer, &z.size);
    z.info.image_width = static_cast<JDIMENSION>(o.width);
    z.info.image_height = static_cast<JDIMENSION>(o.height);
    z.info.input_components = components;
    // The input colour space must be set before jpeg_set_defaults, which chooses its defaults from
    // it.
    z.info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&z.info);
    switch (o.storage) {
    case JpegStorage::YCbCr: jpeg_set_colorspace(&z.info, JCS_YCbCr); break;
    case JpegStorage::Rgb: jpeg_set_colorspace(&z.info, JCS_RGB); break;
    case JpegStorage::Gray: jpeg_set_colorspace(&z.info, JCS_GRAYSCALE); break;
    case JpegStorage::Cmyk: jpeg_set_colorspace(&z.info, JCS_CMYK); break;
    case JpegStorage::Ycck: jpeg_set_colorspace(&z.info, JCS_YCCK); break;
    }
    // TRUE limits quantization values to the baseline range, 1 to 255.
    jpeg_set_quality(&z.info, o.quality, TRUE);
    // Components 0 (Y) and 3 (K of YCCK) get the chosen factors and the rest 1x1: H2V2 gives 2x2,
    // H2V1 gives 2x1, H1V1 gives 1x1.
    if (o.storage == JpegStorage::YCbCr || o.storage == JpegStorage::Ycck) {
        const int h = o.sampling == JpegSampling::H1V1 ? 1 : 2;
        const int v = o.sampling == JpegSampling::H2V2 ? 2 : 1;
        for (int c = 0; c < z.info.num_components; ++c) {
            const bool full = c == 0 || c == 3;
            z.info.comp_info[c].h_samp_factor = full ? h : 1;
            z.info.comp_info[c].v_samp_factor = full ? v : 1;
        }
    }
    z.info.optimize_coding = o.optimizeCoding ? TRUE : FALSE;
#ifdef C_ARITH_CODING_SUPPORTED
    z.info.arith_code = o.arithmetic ? TRUE : FALSE;
#else
    if (o.arithmetic) {
        jpeg_destroy_compress(&z.info);
        return false;
    }
#endif
    z.info.restart_interval = o.restartInterval;
    // Called after the colour space is set, since the scan script depends on the components.
    if (o.progressive)
        jpeg_simple_progression(&z.info);
    // TRUE writes every table into the file.
    jpeg_start_compress(&z.info, TRUE);
    const size_t stride = static_cast<size_t>(o.width) * components;
    while (z.info.next_scanline < z.info.image_height) {
        // JSAMPROW is non-const; the library only reads the row.
        JSAMPROW row = const_cast<unsigned char*>(pixels) + z.info.next_scanline * stride;
        jpeg_write_scanlines(&z.info, &row, 1);
    }
    jpeg_finish_compress(&z.info);
    jpeg_destroy_compress(&z.info);
    return true;
}

} // namespace

std::string EncodeTestJpeg(const JpegOptions& o)
{
    return EncodeJpegOf(o, JpegTestPattern(o.width, o.height, Components(o.storage), o.seed));
}

std::string EncodeJpegOf(const JpegOptions& o, const std::vector<unsigned char>& pixels)
{
    const int components = Components(o.storage);
    // For example, a 17x9 gray picture needs exactly 153 bytes.
    if (pixels.size() != static_cast<size_t>(o.width) * static_cast<size_t>(o.height) * components)
        return std::string();
    Compression z;
    std::string file;
    if (Compress(z, o, pixels.data(), components))
        file.assign(reinterpret_cast<const char*>(z.buffer), z.size);
    // Freed whether or not compression succeeded; the buffer is still null when nothing was
    // allocated.
    std::free(z.buffer);
    return file;
}

std::string WithSegmentAfterStart(const std::string& jpeg, int marker, const std::string& payload)
{
    // The length counts its own two bytes: a 10-byte payload gives 12, written big-endian as 0x00
    // 0x0C.
    const size_t length = payload.size() + 2;
    std::string segment = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    // The first two bytes are the start-of-image marker, so the segment goes right after them.
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

JpegLayout ReadJpegLayout(const std::string& jpeg)
{
    JpegLayout layout;
    const size_t size = jpeg.size();
    const auto at = [&](size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    // Starts past the start-of-image marker.
    size_t pos = 2;
    while (pos + 1 < size) {
        if (at(pos) != 0xFF) {
            ++pos;
            continue;
        }
        const int marker = at(pos + 1);
        // 0xFF 0xFF is a fill byte before a marker; step one byte so the next 0xFF is read as the
        // marker start.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        // The walk stops at the first end marker; anything after it is not examined.
        if (marker == 0xD9) {
            layout.endOfPicture = pos;
            return layout;
        }
        // Stuffed zeros, TEM and restart markers have no length field; skip just their two bytes.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= size)
            break;
        // The big-endian length includes its own two bytes: a segment at offset 100 with length 12
        // ends at 114.
        const size_t segmentEnd = pos + 2 + (static_cast<size_t>(at(pos + 2)) << 8 | at(pos + 3));
        // A segment running past the file ends the walk, leaving endOfPicture at the file's size.
        if (segmentEnd > size)
            break;
        if (marker != 0xDA) {
            pos = segmentEnd;
            continue;
        }
        if (layout.firstScanHeader.empty())
            layout.firstScanHeader = jpeg.substr(pos, segmentEnd - pos);
        size_t end = segmentEnd;
        // Scan data runs until a 0xFF followed by anything but a stuffed zero or a restart marker.
        while (end + 1 < size) {
            const int next = at(end + 1);
            if (at(end) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
                break;
            ++end;
        }
        // No marker found before the file ends: the scan's data runs to the last byte.
        if (end + 1 >= size)
            end = size;
        layout.scanData.push_back({segmentEnd, end});
        // pos now points at the marker that ended the scan, which the next pass reads.
        pos = end;
    }
    layout.endOfPicture = size;
    return layout;
}
