// TIFF files written byte by byte for tests: a little-endian file with its one directory
// first and the strips after it, so that a file cut short loses pixel data and not the
// directory.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct TiffLayout {
    uint32_t width = 4, height = 2;
    uint16_t samples = 3, bits = 8, compression = 1, photometric = 2, planar = 1;
    uint16_t sampleFormat = 0; // written when not 0
    uint16_t inkSet = 0;       // written when not 0
    uint16_t orientation = 0;  // written when not 0
    uint32_t rowsPerStrip = 0; // the height when 0
    std::vector<Bytes> strips;
};

Bytes WriteTiff(const TiffLayout& layout);
