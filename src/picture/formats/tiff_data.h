// What libtiff finds in the first page of a TIFF before the library's handler decodes it:
// whether the page is of a kind that the handler cannot decode (floating-point samples,
// sample sizes or colour spaces that libtiff's RGBA conversion does not take, compressions
// it was built without), named as such; and how much of the pixel data decodes, so that a
// picture whose data is cut short or broken is not passed off as whole (the handler fills
// what it cannot decode with black and says nothing).
//
// The data is decoded once here with small buffers (a row, or a tile, at a time) and the
// decoded pixels are thrown away; nothing is allocated for the picture.
#pragma once

#include <cstdint>
#include <string>

#include "picture/byte_source.h"

enum class TiffDataStatus {
    Decodable,   // the handler can decode the page; see decodedUnits
    Unsupported, // a kind of TIFF that is not decoded; see unsupported
    Unreadable,  // libtiff cannot open the page
};

struct TiffDataCheck {
    TiffDataStatus status = TiffDataStatus::Unreadable;
    // For Unsupported: a lower-case phrase "... are not supported, only ...".
    std::string unsupported;
    // The rows (one for each plane of a picture stored plane by plane) or tiles that the
    // pixel data is stored in, and how many of them decode.
    uint64_t units = 0;
    uint64_t decodedUnits = 0;
    // The file ends before the end of the data that the page points to.
    bool cutShort = false;
};

TiffDataCheck CheckTiffData(ByteSource& source);
