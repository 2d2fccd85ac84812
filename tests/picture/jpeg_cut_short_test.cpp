// A JPEG whose file ends before its picture's data loads with the grey the library fills
// in and a warning of how much is missing, whichever way it is decoded (row by row, or
// whole by the library's handler for CMYK and turned pictures); a file that lacks only its
// end-of-picture marker is whole and says nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "picture/picture_loading.h"
#include "jpeg_test_pictures.h"
#include "loading_comparison.h"

namespace {

// Rows at the bottom of the picture that are all of the colour of its last pixel (the fill
// of missing data: mid-grey, or what the handler makes of it for CMYK), in whole percent.
int FilledRowsPercent(const wxImage& image)
{
    const size_t stride = static_cast<size_t>(image.GetWidth()) * 3;
    const unsigned char* fill = image.GetData() + static_cast<size_t>(image.GetHeight()) * stride - 3;
    int filled = 0;
    for (int y = image.GetHeight() - 1; y >= 0; --y, ++filled) {
        const unsigned char* row = image.GetData() + static_cast<size_t>(y) * stride;
        for (size_t i = 0; i < stride; ++i)
            if (std::abs(row[i] - fill[i % 3]) > 2)
                return filled * 100 / image.GetHeight();
    }
    return 100;
}

enum class Cut {
    MiddleOfTheData,  // half-way through the last scan's data
    BeforeTheEndMarker,
    Whole,
};

struct CutCase {
    const char* name;
    JpegStorage storage;
    bool progressive;
    bool arithmetic;
    Cut cut;
    // The warning: none, a percentage of the rows, or the part missing without figures.
    enum { None, Percent, NoFigures } warning;
    // EXIF data turning the picture, so that it is decoded whole by the handler.
    bool turned = false;
};

const CutCase kCases[] = {
    {"baseline, cut in the middle", JpegStorage::YCbCr, false, false, Cut::MiddleOfTheData, CutCase::Percent},
    {"baseline turned, cut in the middle", JpegStorage::YCbCr, false, false, Cut::MiddleOfTheData, CutCase::Percent,
     true},
    {"grey, cut in the middle", JpegStorage::Gray, false, false, Cut::MiddleOfTheData, CutCase::Percent},
    {"CMYK, cut in the middle", JpegStorage::Cmyk, false, false, Cut::MiddleOfTheData, CutCase::Percent},
    {"baseline without its end marker", JpegStorage::YCbCr, false, false, Cut::BeforeTheEndMarker, CutCase::None},
    {"baseline turned, without its end marker", JpegStorage::YCbCr, false, false, Cut::BeforeTheEndMarker,
     CutCase::None, true},
    {"baseline, whole", JpegStorage::YCbCr, false, false, Cut::Whole, CutCase::None},
    {"progressive, cut in its last scan", JpegStorage::YCbCr, true, false, Cut::MiddleOfTheData, CutCase::NoFigures},
    {"progressive without its end marker", JpegStorage::YCbCr, true, false, Cut::BeforeTheEndMarker, CutCase::None},
#ifdef C_ARITH_CODING_SUPPORTED
    {"arithmetic, cut in the middle", JpegStorage::YCbCr, false, true, Cut::MiddleOfTheData, CutCase::Percent},
#endif
};

std::string CutCopy(const CutCase& c)
{
    JpegOptions o;
    o.width = 40;
    o.height = 256;
    o.storage = c.storage;
    o.progressive = c.progressive;
    o.arithmetic = c.arithmetic;
    o.seed = 9;
    std::string jpeg = EncodeTestJpeg(o);
    if (jpeg.empty())
        return jpeg;
    if (c.turned) {
        const std::string exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
        jpeg = WithSegmentAfterStart(jpeg, 0xE1, exif);
    }
    const JpegLayout layout = ReadJpegLayout(jpeg);
    switch (c.cut) {
    case Cut::MiddleOfTheData: {
        const ByteRange last = layout.scanData.back();
        return jpeg.substr(0, (last.begin + last.end) / 2);
    }
    case Cut::BeforeTheEndMarker: return jpeg.substr(0, layout.endOfPicture);
    case Cut::Whole: return jpeg;
    }
    return jpeg;
}

TEST(JpegCutShort, AFileEndingInItsDataSaysHowMuchIsMissing)
{
    for (const CutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = CutCopy(c);
        ASSERT_FALSE(bytes.empty());
        const BothWays both = LoadBothWays(bytes, "cut.jpg");
        ASSERT_TRUE(both.reference.IsOk()) << Utf8(both.reference.message);
        EXPECT_EQ(both.rowDecoded, c.storage != JpegStorage::Cmyk && !c.turned);
        EXPECT_TRUE(SameResult(both.arrived, both.reference));
        const std::string warning = Utf8(both.reference.warning);
        switch (c.warning) {
        case CutCase::None: EXPECT_EQ(warning, ""); break;
        case CutCase::Percent: {
            EXPECT_EQ(warning.find("\"cut.jpg\" is cut short: "), 0u) << warning;
            // Cut half-way through the data, whose rows take about the same bytes each.
            const int warned = WarnedPercent(both.reference.warning);
            EXPECT_GE(warned, 40) << warning;
            EXPECT_LE(warned, 65) << warning;
            // The rows warned of are the filled rows, give or take the band of rows (16)
            // being decoded when the data ran out (warned of as missing, though partly
            // decoded) and the rounding of both; the rows as stored, for a turned picture.
            // (Arithmetic decoding goes on decoding zeros rather than filling.)
            if (c.arithmetic)
                break;
            const wxImage stored = c.turned ? both.reference.image.Rotate90(false) : both.reference.image;
            const int filled = FilledRowsPercent(stored);
            EXPECT_LE(std::abs(warned - filled), 100 * 16 / 256 + 2) << warning << " with " << filled << "% filled";
            break;
        }
        case CutCase::NoFigures:
            EXPECT_EQ(warning, "\"cut.jpg\" is cut short: part of its pixel data is missing.");
            break;
        }
    }
}

} // namespace
