// The file types the window offers, from the format table: every extension listed belongs
// to a format that loads (a small picture of that format, told from its bytes, is read as
// the format the table says), every format that loads has an extension and a MIME type,
// and each extension is there in both cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>

#include "picture/format_table.h"
#include "picture/picture_file_types.h"
#include "picture/picture_loading.h"
#include "loading_comparison.h"

namespace {

using Bytes = std::string;

// Draws a 6 x 4 picture with black in columns 0 to 2 and white in columns 3 to 5, then encodes it
// with wxWidgets' own writer for `type` into memory. A failed save is only recorded, so the bytes
// may come back empty, which the caller's ASSERT_FALSE(bytes.empty()) then reports.
Bytes Written(wxBitmapType type)
{
    wxImage image(6, 4);
    image.SetRGB(wxRect(0, 0, 3, 4), 0, 0, 0);
    image.SetRGB(wxRect(3, 0, 3, 4), 255, 255, 255);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type)) << type;
    // The buffer is sized from the stream first, because CopyTo writes into existing storage and
    // does not grow the string.
    Bytes bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A small picture of `format`, or nothing for the formats that are not read.
Bytes Sample(PictureFormat format)
{
    // Formats that wxWidgets can write are encoded on the spot; the others come from test fixture
    // files or, for SVG, an inline document. An empty result is the test's sign of a format with
    // no sample, and the second test treats that as "does not load".
    switch (format) {
    case PictureFormat::Png: return Written(wxBITMAP_TYPE_PNG);
    case PictureFormat::Jpeg: return Written(wxBITMAP_TYPE_JPEG);
    case PictureFormat::Gif: return ReadWholeFile(TestPicturePath("black.gif"));
    case PictureFormat::Bmp: return Written(wxBITMAP_TYPE_BMP);
    case PictureFormat::Tiff: return Written(wxBITMAP_TYPE_TIFF);
    case PictureFormat::Pnm: return Written(wxBITMAP_TYPE_PNM);
    case PictureFormat::Tga: return Written(wxBITMAP_TYPE_TGA);
    case PictureFormat::Pcx: return Written(wxBITMAP_TYPE_PCX);
    case PictureFormat::Ico: return Written(wxBITMAP_TYPE_ICO);
    case PictureFormat::Cur: return Written(wxBITMAP_TYPE_CUR);
    case PictureFormat::Webp: return ReadWholeFile(TestPicturePath("drawing-lossless.webp"));
    case PictureFormat::Avif: return ReadWholeFile(TestPicturePath("drawing.avif"));
    case PictureFormat::Heic: return ReadWholeFile(TestPicturePath("drawing.heic"));
    case PictureFormat::Svg:
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\">"
               "<rect width=\"4\" height=\"6\"/></svg>";
    case PictureFormat::Ani:
    case PictureFormat::Iff:
    case PictureFormat::Xpm:
    case PictureFormat::Unknown: break;
    }
    return Bytes();
}

// Seventeen formats, every enumerator used in Sample except Unknown, which has no table entry to
// check.
const PictureFormat kEveryFormat[] = {
    PictureFormat::Png,  PictureFormat::Jpeg, PictureFormat::Gif,  PictureFormat::Bmp,  PictureFormat::Tiff,
    PictureFormat::Pnm,  PictureFormat::Tga,  PictureFormat::Pcx,  PictureFormat::Ico,  PictureFormat::Cur,
    PictureFormat::Ani,  PictureFormat::Iff,  PictureFormat::Xpm,  PictureFormat::Webp, PictureFormat::Avif,
    PictureFormat::Heic, PictureFormat::Svg,
};

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    // Linear search is enough here; the lists hold a few dozen names at most.
    return std::find(list.begin(), list.end(), item) != list.end();
}

// For each name in the format table, the extension must be offered, and a sample of that format
// must load as that format. The name passed is "sample." plus the extension, so a matching name
// cannot hide a wrong detection. ASSERT stops the whole test at the first format without a sample
// or that fails to load.
TEST(PictureFileTypes, EveryListedExtensionNamesAFormatThatLoads)
{
    const std::vector<std::string> extensions = PictureFileExtensions();
    for (const PictureFormatEntry* format : PictureFormatTable()) {
        for (const PictureFileName& file : format->fileNames) {
            SCOPED_TRACE(file.extension);
            EXPECT_TRUE(Contains(extensions, file.extension));
            const Bytes bytes = Sample(format->format);
            ASSERT_FALSE(bytes.empty()) << "no sample: the format is not one that is read";
            const PictureLoadResult result =
                LoadPictureFromMemory(bytes.data(), bytes.size(), std::string("sample.") + file.extension);
            ASSERT_TRUE(result.IsOk()) << result.message.utf8_string();
            EXPECT_EQ(result.format, format->format) << PictureFormatName(result.format);
        }
    }
}

// Loads each sample under the bare name "sample", so the format can only come from the bytes. The
// table must list file names exactly when the format loads: listed but not loading fails, and
// loading but unlisted fails too. For example, Ani's empty sample gives loads false, so its count
// must be 0.
TEST(PictureFileTypes, EveryFormatThatLoadsHasAnExtensionAndAMimeType)
{
    const std::vector<std::string> mimeTypes = PictureMimeTypes();
    for (PictureFormat format : kEveryFormat) {
        SCOPED_TRACE(PictureFormatName(format));
        const Bytes bytes = Sample(format);
        const bool loads =
            !bytes.empty() && LoadPictureFromMemory(bytes.data(), bytes.size(), "sample").format == format;
        const PictureFileNames files = FormatEntry(format).fileNames;
        EXPECT_EQ(files.count > 0, loads);
        // Each file name's MIME type must appear in the offered list; duplicates are checked in
        // the next test.
        for (const PictureFileName& file : files)
            EXPECT_TRUE(Contains(mimeTypes, file.mimeType)) << file.mimeType;
    }
}

TEST(PictureFileTypes, ExtensionsComeInBothCasesAndMimeTypesOnce)
{
    const std::vector<std::string> extensions = PictureFileExtensions();
    struct Case {
        const char* lower;
        const char* upper;
    };
    // The ones a user names files with, among them the rarer spellings.
    const Case cases[] = {{"png", "PNG"},   {"jpg", "JPG"},   {"jpe", "JPE"},   {"tif", "TIF"},
                          {"pgm", "PGM"},   {"cur", "CUR"},   {"webp", "WEBP"}, {"heif", "HEIF"},
                          {"svg", "SVG"}};
    // Both spellings must be present separately, so the offered list is case-sensitive.
    for (const Case& c : cases) {
        EXPECT_TRUE(Contains(extensions, c.lower)) << c.lower;
        EXPECT_TRUE(Contains(extensions, c.upper)) << c.upper;
    }
    for (const std::string& extension : extensions) {
        // std::count equal to 1 means no extension is listed twice, for example "jpg" from both a
        // JPEG entry and an alias. Extensions are stored without a leading dot.
        EXPECT_EQ(std::count(extensions.begin(), extensions.end(), extension), 1) << extension;
        EXPECT_EQ(extension.find('.'), std::string::npos) << extension;
    }
    const std::vector<std::string> mimeTypes = PictureMimeTypes();
    for (const std::string& type : mimeTypes)
        EXPECT_EQ(std::count(mimeTypes.begin(), mimeTypes.end(), type), 1) << type;
    EXPECT_TRUE(Contains(mimeTypes, "image/png"));
    EXPECT_TRUE(Contains(mimeTypes, "image/svg+xml"));
}

} // namespace
