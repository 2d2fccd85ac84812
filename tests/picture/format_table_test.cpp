// The format table and what is read from it: every row complete for what it does, the
// order of recognition kept where signatures overlap, the lists of formats outside the
// program (the desktop entry's MIME types, the manual pages) the same as the table's, and
// a header read from a file's first bytes carried to the whole file only where it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/image.h>
#include <wx/mstream.h>

#include "picture/byte_source.h"
#include "picture/format_recognition.h"
#include "picture/format_table.h"
#include "picture/picture_file_types.h"
#include "picture/picture_input.h"
#include "loading_comparison.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

PictureHeader HeaderOf(const Bytes& bytes)
{
    MemoryByteSource source(bytes.data(), bytes.size());
    return ReadPictureHeader(source);
}

// The entries of `list`, split at `separator`, without empty ones.
std::vector<std::string> Split(const std::string& list, char separator)
{
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty())
            items.push_back(item);
    return items;
}

// A width x height picture of random pixels (they do not compress), saved as `type`.
Bytes NoisePicture(int width, int height, wxBitmapType type)
{
    wxInitAllImageHandlers();
    wxImage image(width, height, false);
    std::mt19937 random(7);
    unsigned char* data = image.GetData();
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height) * 3; ++i)
        data[i] = static_cast<unsigned char>(random());
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type)) << type;
    Bytes bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Everything a header says, but whether it depends on the bytes' length, as text.
std::string Described(const PictureHeader& h)
{
    std::ostringstream text;
    text << PictureFormatName(h.format) << " status " << static_cast<int>(h.status) << " " << h.width << "x"
         << h.height << " max " << h.formatMaxSide << " bpp " << h.decodingBytesPerPixel << " scans " << h.jpegScans
         << " gifcut " << h.gifDataCutShort << " problem '" << h.problem << "' cut " << h.dataCutShort << " needed "
         << h.neededPixelBytes << " at " << h.pixelDataAt << " pieces";
    for (const StreamPiece& piece : h.decoderInput)
        text << " [" << piece.offset << "+" << piece.length << " '" << piece.literal << "']";
    return text.str();
}

} // namespace

TEST(PictureFormatTable, EveryRowHasTheStepsOfWhatItDoes)
{
    std::set<PictureFormat> seen;
    for (const PictureFormatEntry* entry : PictureFormatTable()) {
        SCOPED_TRACE(entry->name);
        EXPECT_TRUE(seen.insert(entry->format).second) << "two rows for one format";
        EXPECT_NE(entry->format, PictureFormat::Unknown);
        EXPECT_EQ(&FormatEntry(entry->format), entry);
        ASSERT_NE(entry->recognise, nullptr);
        EXPECT_TRUE(std::string(entry->article) == "a" || std::string(entry->article) == "an");
        const bool read = entry->use == FormatUse::Read;
        EXPECT_EQ(entry->readHeader != nullptr, read);
        EXPECT_EQ(entry->decode != nullptr, read);
        EXPECT_EQ(entry->fileNames.count > 0, read);
        if (!read) {
            EXPECT_EQ(entry->rowDecoder, nullptr);
        }
    }
    // Named in the order of PictureFormat, which the table of recognition need not follow.
    const std::vector<const PictureFormatEntry*> named = ReadFormats();
    EXPECT_TRUE(std::is_sorted(named.begin(), named.end(), [](const auto* a, const auto* b) {
        return static_cast<int>(a->format) < static_cast<int>(b->format);
    }));
    EXPECT_STREQ(PictureFormatName(PictureFormat::Unknown), "unknown");
}

TEST(PictureFormatTable, WhereSignaturesOverlapTheEarlierRowRecognises)
{
    struct Case {
        const char* what;
        Bytes bytes;
        PictureFormat format;
    };
    // An icon directory of one entry whose first bytes also make a colour-mapped TGA header
    // (no identification field, colour map type 0, picture type 1, 8 bits a pixel).
    Bytes icon("\0\0\1\0\1\0", 6);
    icon += Bytes(16, '\0');
    icon[16] = 8;
    // A PCX header (version 0, run-length encoded) that is also a TGA header with a
    // 10-byte identification field.
    Bytes pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[2] = 1;
    pcx[16] = 8;
    const Case cases[] = {
        {"icon directory or TGA", icon, PictureFormat::Ico},
        {"PNM whose comment names an AVIF file type box", "P6\n#ftypavif\n2 2\n255\n" + Bytes(12, 'x'),
         PictureFormat::Avif},
        {"PCX or TGA", pcx, PictureFormat::Pcx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HeaderOf(c.bytes).format, c.format) << PictureFormatName(HeaderOf(c.bytes).format);
    }
}

TEST(PictureFormatTable, TheDesktopEntryOffersExactlyTheMimeTypesOfTheFormatsRead)
{
    const fs::path desktop = SourceRoot() / "data" / "org.krevo.ImageCreator.desktop";
    std::ifstream in(desktop);
    ASSERT_TRUE(in) << desktop;
    std::vector<std::string> offered;
    int mimeLines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("MimeType=", 0) == 0) {
            ++mimeLines;
            offered = Split(line.substr(9), ';');
        }
    }
    ASSERT_EQ(mimeLines, 1);
    const std::vector<std::string> read = PictureMimeTypes();
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), offered.size()) << "a type twice";
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), std::set<std::string>(read.begin(), read.end()));
}

TEST(PictureFormatTable, TheManualPagesNameTheFormatsRead)
{
    std::string names = ReadFormatList();
    const size_t last = names.rfind(", ");
    ASSERT_NE(last, std::string::npos);
    names.replace(last, 2, " or ");
    for (const char* page : {"krevoimg.1", "krevoimg-cli.1"}) {
        SCOPED_TRACE(page);
        const std::string text = ReadWholeFile(SourceRoot() / "data" / "man" / page);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find("(" + names + ")"), std::string::npos) << names;
    }
}

// A header that did not look at where the bytes end is the header of every longer file
// that starts with the same bytes; one that did is read again from the whole file.
TEST(PictureHeaderReading, AHeaderReadFromTheFirstBytesHoldsForTheWholeFileUnlessItLookedAtTheEnd)
{
    std::vector<SourceTreePicture> pictures =
        SourceTreePictures({".png", ".jpg", ".jpeg", ".gif", ".bmp", ".tif", ".tiff", ".pgm", ".ppm", ".pnm", ".tga",
                            ".pcx", ".ico", ".cur", ".webp", ".avif", ".heic", ".svg"});
    pictures.push_back({"noise.png", NoisePicture(200, 150, wxBITMAP_TYPE_PNG)});
    pictures.push_back({"noise.ppm", NoisePicture(200, 150, wxBITMAP_TYPE_PNM)});
    pictures.push_back({"noise.tga", NoisePicture(200, 150, wxBITMAP_TYPE_TGA)});
    pictures.push_back({"noise.bmp", NoisePicture(200, 150, wxBITMAP_TYPE_BMP)});
    pictures.push_back({"noise.tif", NoisePicture(200, 150, wxBITMAP_TYPE_TIFF)});
    pictures.push_back({"noise.jpg", NoisePicture(200, 150, wxBITMAP_TYPE_JPEG)});
    int carried = 0;
    for (const SourceTreePicture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const Bytes& bytes = picture.bytes;
        const std::string whole = Described(HeaderOf(bytes));
        for (size_t length : {size_t{2}, size_t{8}, size_t{18}, size_t{64}, size_t{200}, size_t{4096}, size_t{5000},
                              bytes.size() / 2, bytes.size() - 1}) {
            if (length == 0 || length >= bytes.size())
                continue;
            const PictureHeader first = HeaderOf(bytes.substr(0, length));
            if (first.dependsOnLength)
                continue;
            ++carried;
            EXPECT_EQ(Described(first), whole) << "from the first " << length << " bytes";
        }
    }
    EXPECT_GT(carried, 0);
}

TEST(PictureHeaderReading, TheFirstBytesOfALargePngOrPpmGiveTheirHeaderOnceAndAJpegsDependOnItsEnd)
{
    const size_t first = 64 * 1024;
    struct Case {
        wxBitmapType type;
        bool dependsOnLength;
    };
    for (const Case& c : {Case{wxBITMAP_TYPE_PNG, false}, Case{wxBITMAP_TYPE_PNM, false},
                          Case{wxBITMAP_TYPE_JPEG, true}}) {
        SCOPED_TRACE(c.type);
        const Bytes bytes = NoisePicture(400, 400, c.type);
        ASSERT_GT(bytes.size(), first);
        EXPECT_EQ(HeaderOf(bytes.substr(0, first)).dependsOnLength, c.dependsOnLength);
    }
}

// Files larger than the first bytes read before the rest: opened by path they give what
// the bytes give in memory, warnings of a file cut short included.
TEST(PictureHeaderReading, LargeFilesOpenedByPathGiveWhatTheirBytesGive)
{
    const Bytes ppm = NoisePicture(400, 400, wxBITMAP_TYPE_PNM);
    const Bytes cases[] = {NoisePicture(400, 400, wxBITMAP_TYPE_PNG), ppm, ppm.substr(0, ppm.size() * 3 / 4),
                           NoisePicture(400, 400, wxBITMAP_TYPE_TGA), NoisePicture(400, 400, wxBITMAP_TYPE_JPEG)};
    const fs::path path = fs::temp_directory_path() / ("krevo-format-table-" + std::to_string(::getpid()));
    for (const Bytes& bytes : cases) {
        {
            std::ofstream out(path, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        PictureOpening opening = OpenPictureFile(path.string());
        const PictureLoadResult byPath = FinishOpening(opening);
        const PictureLoadResult inMemory = LoadPictureFromMemory(bytes.data(), bytes.size(), path.string());
        EXPECT_TRUE(SameResult(byPath, inMemory));
    }
    fs::remove(path);
}
