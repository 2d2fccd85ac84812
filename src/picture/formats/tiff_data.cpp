/*
 * Opens a TIFF through libtiff's client procedures over a ByteSource, read-only and with libtiff's
 * errors and warnings silenced, and reports on its first directory. CheckTiffData first asks
 * UnsupportedCoding, then, unless the page has two contiguous samples with one extra, whether the
 * RGBA conversion takes it, with UnsupportedKind wording the reason when it does not. For a page
 * found decodable it notes any strip or tile that ends past the file and counts the units that
 * decode, tile by tile or row by row. The read position in ClientFile is shared by ReadProc and
 * SeekProc.
 */
#include "picture/formats/tiff_data.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

namespace {

// The source as a file that libtiff reads through its client procedures (no mapping).
struct ClientFile {
    // Held by reference: the source must outlive the open TIFF.
    ByteSource& source;
    // May be moved past the end by SeekProc; ReadProc then returns 0 bytes.
    uint64_t position = 0;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t count)
{
    auto* file = static_cast<ClientFile*>(handle);
    const uint64_t size = file->source.Size();
    if (count <= 0 || file->position >= size)
        return 0;
    // Reads are clamped to the end: size 1000, position 900 and count 500 read 100 bytes.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(count), size - file->position));
    // -1 tells libtiff the read failed, as opposed to 0 at the end.
    if (!file->source.ReadAt(file->position, out, n))
        return -1;
    file->position += n;
    return static_cast<tmsize_t>(n);
}

// Writing is refused; the file is opened only for reading.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<ClientFile*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->source.Size();
    // SEEK_SET keeps base 0; no bounds are applied here, so reads past the end come back empty.
    file->position = base + offset;
    return file->position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<ClientFile*>(handle)->source.Size(); }
// Returning 0 means no mapping, so libtiff reads through ReadProc; the "m" in the open mode asks
// the same.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's errors and warnings are expected here (broken data is what is looked for): kept quiet.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    // TIFFClose also calls CloseProc.
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// The colour kinds that libtiff turns into RGBA, and the sample sizes it takes for each.
struct ColourKind {
    uint16_t photometric;
    const char* name;
    // The depths accepted for this kind; bitsText is the same list worded for messages.
    std::vector<int> bits;
    const char* bitsText;
};

const ColourKind* FindKind(uint16_t photometric)
{
    // Both grey kinds share a name and depths; any photometric value not listed gets nullptr.
    static const ColourKind kKinds[] = {
        {PHOTOMETRIC_MINISWHITE, "grey", {1, 2, 4, 8, 16}, "1-, 2-, 4-, 8- and 16-bit ones"},
        {PHOTOMETRIC_MINISBLACK, "grey", {1, 2, 4, 8, 16}, "1-, 2-, 4-, 8- and 16-bit ones"},
        {PHOTOMETRIC_RGB, "RGB", {8, 16}, "8- and 16-bit ones"},
        {PHOTOMETRIC_PALETTE, "palette", {1, 2, 4, 8}, "1-, 2-, 4- and 8-bit ones"},
        {PHOTOMETRIC_SEPARATED, "CMYK", {8}, "8-bit ones"},
        {PHOTOMETRIC_YCBCR, "YCbCr", {8}, "8-bit ones"},
        {PHOTOMETRIC_CIELAB, "CIE L*a*b*", {8}, "8-bit ones"},
    };
    for (const ColourKind& kind : kKinds)
        if (kind.photometric == photometric)
            return &kind;
    return nullptr;
}

// Why libtiff's RGBA conversion does not take the page, for a message.
std::string UnsupportedKind(TIFF* tif)
{
    // The defaulted calls fill missing tags; photometric has no default, so MINISWHITE stays when
    // the tag is absent.
    uint16_t photometric = PHOTOMETRIC_MINISWHITE, bits = 1, samples = 1;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const ColourKind* kind = FindKind(photometric);
    if (kind == nullptr)
        return "TIFF pictures in colour space " + std::to_string(photometric) +
               " are not supported, only grey, palette, RGB, CMYK, YCbCr and CIE L*a*b* ones";
    // 12-bit RGB, for example, gives "12-bit RGB TIFF pictures are not supported, only 8- and
    // 16-bit ones".
    if (std::find(kind->bits.begin(), kind->bits.end(), bits) == kind->bits.end())
        return std::to_string(bits) + "-bit " + kind->name + " TIFF pictures are not supported, only " + kind->bitsText;
    if (photometric == PHOTOMETRIC_SEPARATED) {
        uint16_t inks = INKSET_CMYK;
        TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
        if (inks != INKSET_CMYK)
            return "TIFF pictures of inks other than CMYK are not supported, only CMYK ones";
    }
    // Reached when kind, depth and inks are all listed yet the conversion still refuses the page,
    // as for an unusual sample count.
    return std::string(kind->name) + " TIFF pictures of " + std::to_string(samples) + " samples of " +
           std::to_string(bits) + " bits a pixel are not supported";
}

// The reasons found before libtiff's RGBA conversion is asked: a compression libtiff was
// built without, samples that are no whole numbers. Empty when there is none.
std::string UnsupportedCoding(TIFF* tif)
{
    uint16_t compression = COMPRESSION_NONE, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    if (!TIFFIsCODECConfigured(compression)) {
        // Compressions found in the wild that libtiff has no codec for.
        static const struct {
            uint16_t scheme;
            const char* name;
        } kUnknownToLibtiff[] = {{34712, "JPEG 2000"}, {34892, "lossy JPEG"}, {34933, "PNG"},
                                 {34934, "JPEG XR"},   {50002, "JPEG XL"}};
        // libtiff's own codec table names the scheme when it knows it; the list above overrides
        // that name.
        const TIFFCodec* codec = TIFFFindCODEC(compression);
        std::string name = codec != nullptr && codec->name != nullptr ? std::string(codec->name) : std::string();
        for (const auto& known : kUnknownToLibtiff)
            if (known.scheme == compression)
                name = known.name;
        // A scheme neither knows, such as 9999, is worded "method 9999".
        if (name.empty())
            name = "method " + std::to_string(compression);
        return "TIFF pictures compressed with " + name +
               " are not supported, only uncompressed ones and the common compressions (LZW, Deflate, PackBits, "
               "JPEG and others)";
    }
    if (format == SAMPLEFORMAT_IEEEFP || format == SAMPLEFORMAT_COMPLEXIEEEFP)
        return "floating-point TIFF pictures are not supported, only ones of whole-number samples";
    if (format == SAMPLEFORMAT_COMPLEXINT)
        return "TIFF pictures of complex-number samples are not supported, only ones of whole-number samples";
    return std::string();
}

// The library's handler decodes 2-sample pages (grey and alpha) itself where the RGBA
// conversion does not take them.
bool DecodedWithoutRgba(TIFF* tif)
{
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1, extras = 0;
    uint16_t* extraKinds = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // This tag gives a count and a pointer to the kinds, so two out parameters are passed.
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extras, &extraKinds);
    return planar == PLANARCONFIG_CONTIG && samples == 2 && extras == 1;
}

bool RgbaConversionTakes(TIFF* tif)
{
    // libtiff writes its reason into this buffer, which it expects to hold 1024 characters.
    char message[1024] = "";
    TIFFRGBAImage image;
    std::memset(&image, 0, sizeof image);
    // Both must pass: TIFFRGBAImageOK checks the tags, TIFFRGBAImageBegin sets the conversion up;
    // TIFFRGBAImageEnd releases what a successful Begin set up.
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 0, message))
        return false;
    TIFFRGBAImageEnd(&image);
    return true;
}

// The pixel data ends past the end of the file.
bool DataPastTheEnd(TIFF* tif, uint64_t fileSize)
{
    // Strips and tiles share one numbering through libtiff's strile calls.
    const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t offset = TIFFGetStrileOffset(tif, i);
        const uint64_t length = TIFFGetStrileByteCount(tif, i);
        // Compared as length against the room left, so offset plus length cannot overflow: size
        // 1000, offset 900, length 200 is past the end.
        if (offset > fileSize || length > fileSize - offset)
            return true;
    }
    return false;
}

// Tile by tile; of a tile larger than 16 MB only the first 16 MB are decoded.
void CountDecodableTiles(TIFF* tif, TiffDataCheck& check)
{
    constexpr tmsize_t kMostBytes = tmsize_t{16} << 20;
    // A zero or negative tile size still counts every tile but decodes none.
    const tmsize_t tileSize = std::min(TIFFTileSize(tif), kMostBytes);
    const uint32_t tiles = TIFFNumberOfTiles(tif);
    check.units = tiles;
    if (tileSize <= 0)
        return;
    std::vector<unsigned char> buffer(static_cast<size_t>(tileSize));
    for (uint32_t t = 0; t < tiles; ++t)
        if (TIFFReadEncodedTile(tif, t, buffer.data(), tileSize) == tileSize)
            ++check.decodedUnits;
}

// Row by row through each strip; after a row that fails, the rest of its strip is counted
// as lost and reading goes on with the next strip.
void CountDecodableRows(TIFF* tif, TiffDataCheck& check)
{
    uint32_t height = 0, rowsPerStrip = 0;
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1, compression = COMPRESSION_NONE, photometric = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    // Subsampled JPEG data is read row by row only once converted to RGB.
    if (compression == COMPRESSION_JPEG && photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    const uint16_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    // A missing or oversized count becomes the height, and zero becomes 1, so the strip arithmetic
    // below never divides by zero.
    rowsPerStrip = std::max<uint32_t>(1, std::min(rowsPerStrip, height));
    // Separate planes count each row once a plane: 100 rows of 3 planes make 300 units.
    check.units = uint64_t{height} * planes;
    const tmsize_t rowSize = TIFFScanlineSize(tif);
    if (rowSize <= 0)
        return;
    std::vector<unsigned char> row(static_cast<size_t>(rowSize));
    for (uint16_t plane = 0; plane < planes; ++plane) {
        for (uint32_t y = 0; y < height;) {
            if (TIFFReadScanline(tif, row.data(), y, plane) == 1) {
                ++check.decodedUnits;
                ++y;
                continue;
            }
            // Skips to the next strip: with 16 rows a strip, a failure at row 20 moves to row 32,
            // so rows 20 to 31 count as lost.
            const uint64_t nextStrip = (uint64_t{y} / rowsPerStrip + 1) * rowsPerStrip;
            // Capped at the height so the last strip ends the loop.
            y = static_cast<uint32_t>(std::min<uint64_t>(nextStrip, height));
        }
    }
}

} // namespace

TiffDataCheck CheckTiffData(ByteSource& source)
{
    TiffDataCheck check;
    // Declared before `tif`, so it is destroyed after TIFFClose has run.
    ClientFile file{source};
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (!options)
        return check;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("picture", "rm", &file, ReadProc, WriteProc, SeekProc,
                                                            CloseProc, SizeProc, MapProc, UnmapProc, options.get()));
    // When libtiff cannot open the file, the check is returned as first built.
    if (!tif)
        return check;
    check.unsupported = UnsupportedCoding(tif.get());
    // The coding reasons come first; the RGBA conversion is asked only when there are none, and
    // not for pages the handler decodes itself.
    if (check.unsupported.empty() && !DecodedWithoutRgba(tif.get()) && !RgbaConversionTakes(tif.get()))
        check.unsupported = UnsupportedKind(tif.get());
    if (!check.unsupported.empty()) {
        check.status = TiffDataStatus::Unsupported;
        return check;
    }
    check.status = TiffDataStatus::Decodable;
    // Noted before counting, so a cut-short file still has its decodable units counted.
    check.cutShort = DataPastTheEnd(tif.get(), source.Size());
    if (TIFFIsTiled(tif.get()))
        CountDecodableTiles(tif.get(), check);
    else
        CountDecodableRows(tif.get(), check);
    return check;
}
