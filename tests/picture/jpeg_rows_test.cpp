// Decoding JPEG pictures row by row: ArrivingPicture (with the row decoder and its row feed)
// gives exactly the pixels, status and message of LoadPictureFromMemory, which decodes with
// the library's JPEG handler, for valid and damaged files alike; rows are final once
// announced, and a decoding that fails wakes every reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "picture/picture_loading.h"
#include "jpeg_test_pictures.h"
#include "loading_comparison.h"

namespace {

// One way of storing the test pattern; rowDecoded is the value the tests expect LoadBothWays to
// report for it.
struct Variant {
    const char* name;
    JpegOptions options;
    bool rowDecoded; // taken by the row decoder (not CMYK or YCCK)
};

// Fills only the storage fields of JpegOptions; width, height and seed keep their defaults here
// and are set per picture by Encode.
JpegOptions Options(JpegStorage storage, JpegSampling sampling, int quality, bool progressive = false,
                    bool arithmetic = false, unsigned restartInterval = 0, bool optimize = false)
{
    JpegOptions o;
    o.storage = storage;
    o.sampling = sampling;
    o.quality = quality;
    o.progressive = progressive;
    o.arithmetic = arithmetic;
    o.restartInterval = restartInterval;
    o.optimizeCoding = optimize;
    return o;
}

// The arithmetic-coded entries exist only when the library is built with arithmetic coding;
// without it Compress refuses them, and the empty file would fail the tests'
// ASSERT_FALSE(jpeg.empty()).
const Variant kVariants[] = {
    {"baseline 4:2:0 q75", Options(JpegStorage::YCbCr, JpegSampling::H2V2, 75), true},
    {"baseline 4:2:2 q90", Options(JpegStorage::YCbCr, JpegSampling::H2V1, 90), true},
    {"baseline 4:4:4 q100", Options(JpegStorage::YCbCr, JpegSampling::H1V1, 100), true},
    {"gray q60", Options(JpegStorage::Gray, JpegSampling::H1V1, 60), true},
    {"stored as RGB", Options(JpegStorage::Rgb, JpegSampling::H1V1, 85), true},
    {"optimized, restart every 3 MCUs", Options(JpegStorage::YCbCr, JpegSampling::H2V2, 80, false, false, 3, true),
     true},
    {"progressive 4:2:0", Options(JpegStorage::YCbCr, JpegSampling::H2V2, 85, true), true},
    {"progressive gray", Options(JpegStorage::Gray, JpegSampling::H1V1, 85, true), true},
#ifdef C_ARITH_CODING_SUPPORTED
    {"arithmetic 4:2:2, restart every MCU", Options(JpegStorage::YCbCr, JpegSampling::H2V1, 85, false, true, 1),
     true},
    {"arithmetic progressive 4:2:0", Options(JpegStorage::YCbCr, JpegSampling::H2V2, 70, true, true), true},
#endif
    {"CMYK", Options(JpegStorage::Cmyk, JpegSampling::H1V1, 85), false},
    {"YCCK 4:2:0", Options(JpegStorage::Ycck, JpegSampling::H2V2, 85), false},
};

struct Size {
    int width, height;
};

// A single pixel, sizes that are not whole blocks or MCUs, and a picture of many row batches.
const Size kSizes[] = {{1, 1}, {8, 8}, {17, 9}, {33, 65}, {250, 130}};

// Names a case in failure traces, for example "gray q60 17x9".
std::string Describe(const Variant& v, Size s)
{
    return std::string(v.name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The same variant, size and seed always give the same bytes; the result is empty when the library
// refuses the options.
std::string Encode(const Variant& v, Size s, uint32_t seed)
{
    JpegOptions o = v.options;
    o.width = s.width;
    o.height = s.height;
    o.seed = seed;
    return EncodeTestJpeg(o);
}

// ---- Damaged copies ---------------------------------------------------------------------

enum class Damage { CutShort, BytesChanged, ScanHeaderBeforeEnd };

// A damaged file with its kind of damage, which the second test uses to choose which extra
// expectations apply.
struct DamagedCopy {
    std::string name;
    Damage damage;
    std::string bytes;
};

// The file cut short at several points, with a few seeded bytes of its entropy-coded data
// changed, and with a copy of its first scan header just before the end-of-picture marker.
std::vector<DamagedCopy> DamagedCopies(const std::string& jpeg, uint32_t seed)
{
    std::vector<DamagedCopy> copies;
    const JpegLayout layout = ReadJpegLayout(jpeg);
    const size_t size = jpeg.size();
    for (int percent : {3, 15, 30, 45, 60, 75, 90, 98}) {
        // Rounded down: a 1000-byte file cut to 3% keeps its first 30 bytes.
        const size_t cut = size * percent / 100;
        copies.push_back({"cut to " + std::to_string(percent) + "%", Damage::CutShort, jpeg.substr(0, cut)});
    }
    // Keeps everything before the end marker; a file without one has endOfPicture equal to its
    // size, so this copy is then the whole file.
    copies.push_back({"without its end marker", Damage::CutShort, jpeg.substr(0, layout.endOfPicture)});
    if (!layout.scanData.empty()) {
        const ByteRange last = layout.scanData.back();
        // Cuts halfway through the last scan's entropy-coded data, so every earlier scan stays
        // whole.
        copies.push_back({"cut in its last scan", Damage::CutShort, jpeg.substr(0, (last.begin + last.end) / 2)});
    }

    // Seeded by the caller, so the same file and seed always change the same bytes.
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 8 && !layout.scanData.empty(); ++trial) {
        std::string changed = jpeg;
        // Trials change 1, 2, 3, 1, 2, 3, 1 and 2 bytes in turn; each byte lies inside a randomly
        // chosen scan's data, so segment headers stay as written.
        const int count = 1 + trial % 3;
        std::string where;
        for (int i = 0; i < count; ++i) {
            const ByteRange range = layout.scanData[rng() % layout.scanData.size()];
            // An empty range gets no change, so a trial may change fewer bytes than count.
            if (range.end <= range.begin)
                continue;
            const size_t at = range.begin + rng() % (range.end - range.begin);
            changed[at] = static_cast<char>(rng() & 0xFF);
            where += " " + std::to_string(at);
        }
        copies.push_back({"bytes changed at" + where, Damage::BytesChanged, changed});
    }

    // Needs both a first scan header to copy and an end marker to insert it before.
    if (!layout.firstScanHeader.empty() && layout.endOfPicture < size) {
        std::string extra = jpeg;
        extra.insert(layout.endOfPicture, layout.firstScanHeader);
        copies.push_back({"scan header before the end marker", Damage::ScanHeaderBeforeEnd, extra});
    }
    return copies;
}

// True when the last row of the picture is the decoder's mid-grey fill.
bool LastRowIsGrey(const wxImage& image)
{
    // Three bytes a pixel, as wxImage stores RGB; the last row starts (height - 1) * stride bytes
    // in.
    const size_t stride = static_cast<size_t>(image.GetWidth()) * 3;
    const unsigned char* row = image.GetData() + (image.GetHeight() - 1) * stride;
    for (size_t i = 0; i < stride; ++i)
        if (row[i] != 128)
            return false;
    return true;
}

// ---- Tests ------------------------------------------------------------------------------

TEST(JpegRowDecoding, EveryLayoutAndSizeGivesTheHandlersPixels)
{
    // Each variant and size gets its own seed, and so its own pattern.
    uint32_t seed = 1;
    for (const Variant& v : kVariants) {
        for (const Size s : kSizes) {
            SCOPED_TRACE(Describe(v, s));
            const std::string jpeg = Encode(v, s, seed++);
            ASSERT_FALSE(jpeg.empty());
            const BothWays both = LoadBothWays(jpeg, "picture.jpg");
            ASSERT_TRUE(both.reference.IsOk()) << Utf8(both.reference.message);
            EXPECT_EQ(both.reference.format, PictureFormat::Jpeg);
            // CMYK and YCCK variants have rowDecoded false, so this also checks that they do not
            // go through the row decoder.
            EXPECT_EQ(both.rowDecoded, v.rowDecoded);
            EXPECT_TRUE(SameResult(both.arrived, both.reference));
        }
    }
}

TEST(JpegRowDecoding, DamagedFilesGiveTheHandlersStatusMessageAndPixels)
{
    // A size that is not whole MCUs and one of many row batches, both taken from kSizes.
    const Size sizes[] = {{17, 9}, {250, 130}};
    int greyFilled = 0, failedAtTheEnd = 0;
    uint32_t seed = 100;
    for (const Variant& v : kVariants) {
        for (const Size s : sizes) {
            const std::string jpeg = Encode(v, s, seed);
            ASSERT_FALSE(jpeg.empty()) << Describe(v, s);
            for (const DamagedCopy& copy : DamagedCopies(jpeg, seed)) {
                SCOPED_TRACE(Describe(v, s) + ", " + copy.name);
                const BothWays both = LoadBothWays(copy.bytes, "damaged.jpg");
                EXPECT_TRUE(SameResult(both.arrived, both.reference));
                // Counts cut-short copies that still load with a grey last row; the check at the
                // end requires at least one, so this path is really exercised.
                if (copy.damage == Damage::CutShort && both.reference.IsOk() && LastRowIsGrey(both.reference.image))
                    ++greyFilled;
                if (copy.damage == Damage::ScanHeaderBeforeEnd && !v.options.progressive) {
                    // A second scan in a single-scan picture: the library fails only when
                    // it reaches it, after every row is decoded.
                    EXPECT_FALSE(both.reference.IsOk());
                    EXPECT_EQ(both.rowDecoded, v.rowDecoded);
                    // Counted only when the row decoder took the file, so the final check proves
                    // the row decoder met a failure after its last row.
                    if (!both.reference.IsOk() && both.rowDecoded)
                        ++failedAtTheEnd;
                }
            }
            // Advanced per variant and size and shared by the encoder and DamagedCopies, so each
            // case can be reproduced alone.
            ++seed;
        }
    }
    EXPECT_GT(greyFilled, 0) << "no cut-short picture loaded with a grey fill";
    EXPECT_GT(failedAtTheEnd, 0) << "no row-decoded picture failed at its end";
}

TEST(JpegRowDecoding, JpegFilesOfTheSourceTreeAndTheirDamagedCopiesGiveTheHandlersResults)
{
    // An empty list fails rather than letting the test pass with nothing compared.
    const std::vector<SourceTreePicture> files = SourceTreePictures({".jpg", ".jpeg"});
    ASSERT_FALSE(files.empty()) << "no JPEG files under " << SourceRoot();
    uint32_t seed = 500;
    for (const SourceTreePicture& file : files) {
        SCOPED_TRACE(file.name);
        const std::string& jpeg = file.bytes;
        // The whole file must load, and both ways must agree, before its damaged copies are
        // compared.
        const BothWays whole = LoadBothWays(jpeg, "corpus.jpg");
        EXPECT_TRUE(whole.reference.IsOk()) << Utf8(whole.reference.message);
        EXPECT_TRUE(SameResult(whole.arrived, whole.reference));
        for (const DamagedCopy& copy : DamagedCopies(jpeg, seed++)) {
            SCOPED_TRACE(copy.name);
            const BothWays both = LoadBothWays(copy.bytes, "corpus.jpg");
            EXPECT_TRUE(SameResult(both.arrived, both.reference));
        }
    }
}

TEST(JpegRowDecoding, AnnouncedRowsAreFinalWhileLaterRowsAreStillDecoded)
{
    const Variant variants[] = {
        {"baseline 4:2:0, restart every 7 MCUs", Options(JpegStorage::YCbCr, JpegSampling::H2V2, 90, false, false, 7),
         true},
        {"progressive 4:4:4", Options(JpegStorage::YCbCr, JpegSampling::H1V1, 90, true), true},
        {"gray", Options(JpegStorage::Gray, JpegSampling::H1V1, 90), true},
    };
    // Neither side is a multiple of 8 or 16, so the last MCU row and column are partial.
    const Size size{1203, 811};
    for (const Variant& v : variants) {
        SCOPED_TRACE(Describe(v, size));
        // Seed 7 for every variant, so the three pictures share one pattern.
        const std::string jpeg = Encode(v, size, 7);
        ASSERT_FALSE(jpeg.empty());
        ExpectAnnouncedRowsFinal(jpeg, "big.jpg", size.height);
    }
}

TEST(JpegRowDecoding, AFailedDecodingWakesReadersAndFinishesWithTheHandlersFailure)
{
    const Variant variants[] = {
        {"baseline 4:2:0", Options(JpegStorage::YCbCr, JpegSampling::H2V2, 85), true},
        {"gray, restart every 2 MCUs", Options(JpegStorage::Gray, JpegSampling::H1V1, 85, false, false, 2), true},
    };
    const Size sizes[] = {{9, 5}, {640, 333}};
    for (const Variant& v : variants) {
        for (const Size s : sizes) {
            SCOPED_TRACE(Describe(v, s));
            const std::string jpeg = Encode(v, s, 11);
            ASSERT_FALSE(jpeg.empty());
            const JpegLayout layout = ReadJpegLayout(jpeg);
            // The stray bytes and scan header go before the end marker, so the file must have one.
            ASSERT_LT(layout.endOfPicture, jpeg.size());
            // After the scan, stray bytes that the library skips one by one (a long wait
            // after the last row is decoded), then a second scan header, which fails it.
            std::string damaged = jpeg;
            // 8 << 20 bytes is 8,388,608; rng() % 0xFF below gives 0 to 254, so no stray byte is
            // 0xFF, the byte that begins every marker.
            std::string stray(8 << 20, '\0');
            // Seeded with the width, so each size gets its own reproducible bytes.
            std::mt19937 rng(s.width);
            for (char& c : stray)
                c = static_cast<char>(rng() % 0xFF);
            // Stray bytes first, then the copy of the first scan header, both before the end
            // marker.
            damaged.insert(layout.endOfPicture, stray + layout.firstScanHeader);
            ExpectLateFailureWakesReaders(damaged, "late.jpg");
        }
    }
}

} // namespace
