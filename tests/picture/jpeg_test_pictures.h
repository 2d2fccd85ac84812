// JPEG pictures made in memory for tests, with the system's JPEG library: a seeded pattern
// of gradients, hard edges and noise (on which decoders with different settings disagree),
// stored in the layouts cameras and programs write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class JpegSampling { H2V2, H2V1, H1V1 }; // 4:2:0, 4:2:2, 4:4:4

enum class JpegStorage {
    YCbCr,    // three components from RGB (the library's default)
    Rgb,      // three components stored as RGB, without the YCbCr transform
    Gray,     // one component
    Cmyk,     // four components stored as CMYK
    Ycck,     // four components from CMYK, stored as YCCK
};

struct JpegOptions {
    int width = 64;
    int height = 48;
    int quality = 85;
    // Of the luminance component (YCbCr, YCCK) and of black (YCCK); the others are 1x1.
    JpegSampling sampling = JpegSampling::H2V2;
    JpegStorage storage = JpegStorage::YCbCr;
    bool progressive = false;
    bool arithmetic = false;
    bool optimizeCoding = false;
    unsigned restartInterval = 0; // in MCUs; 0 for none
    uint32_t seed = 1;
};

// The pattern the encoder stores: width x height pixels of `components` bytes each (3 for
// RGB, 1 for gray, 4 for CMYK).
std::vector<unsigned char> JpegTestPattern(int width, int height, int components, uint32_t seed);

// The whole JPEG file; empty when the library refused the options.
std::string EncodeTestJpeg(const JpegOptions& options);

// The whole JPEG file of `pixels` (as JpegTestPattern lays them out) in place of the
// pattern; empty when the library refused the options or the pixels are not of their size.
std::string EncodeJpegOf(const JpegOptions& options, const std::vector<unsigned char>& pixels);

// `jpeg` with a segment of `marker` (0xE1 for APP1) holding `payload` right after its
// start-of-image marker.
std::string WithSegmentAfterStart(const std::string& jpeg, int marker, const std::string& payload);

// Where the parts of a JPEG file lie, found by walking its markers.
struct ByteRange {
    size_t begin;
    size_t end; // one past the last byte
};
struct JpegLayout {
    // The entropy-coded data of each scan, from the end of its header to the next marker
    // other than a restart marker.
    std::vector<ByteRange> scanData;
    // The first start-of-scan segment, marker included.
    std::string firstScanHeader;
    // The offset of the end-of-picture marker, or the size of the file when there is none.
    size_t endOfPicture = 0;
};
JpegLayout ReadJpegLayout(const std::string& jpeg);
