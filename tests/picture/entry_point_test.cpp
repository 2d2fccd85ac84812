// The one way in: a file opened by the window, by the command line (path or standard
// input) and as bytes gives the same pixels, and a picture with a mask colour gets the
// pixels the window's bitmap once had.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <wx/image.h>

#include "picture/picture_input.h"

namespace {

std::string PicturesDir()
{
    const std::string file = __FILE__;
    return file.substr(0, file.find_last_of('/')) + "/data/pictures/";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ExpectSamePixels(const wxImage& a, const wxImage& b)
{
    ASSERT_TRUE(a.IsOk());
    ASSERT_TRUE(b.IsOk());
    ASSERT_EQ(a.GetSize(), b.GetSize());
    const size_t pixels = static_cast<size_t>(a.GetWidth()) * static_cast<size_t>(a.GetHeight());
    EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), pixels * 3), 0);
    ASSERT_EQ(a.HasAlpha(), b.HasAlpha());
    if (a.HasAlpha()) {
        EXPECT_EQ(std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels), 0);
    }
    ASSERT_EQ(a.HasMask(), b.HasMask());
}

} // namespace

TEST(PictureEntryPoint, EveryRoadGivesTheSamePixels)
{
    for (const char* name : {"drawing.png", "black-interlaced.gif", "two-frames.gif", "quadrants-gray16.tif",
                             "quadrants-palette.png", "drawing-lossless.webp", "half-transparent.png",
                             "drawing.heic", "half-transparent.gif"}) {
        SCOPED_TRACE(name);
        const std::string path = PicturesDir() + name;
        const PictureLoadResult window = LoadPicture(wxString::FromUTF8(path));
        ASSERT_TRUE(window.IsOk()) << window.message;

        std::istream none(nullptr);
        PictureOpening byPath = OpenPicture(path, none);
        std::istringstream input(ReadAll(path));
        PictureOpening byInput = OpenPicture("-", input);
        PictureOpening byBytes = OpenPictureBytes(ReadAll(path), "pasted");
        for (PictureOpening* opening : {&byPath, &byInput, &byBytes}) {
            const PictureLoadResult result = FinishOpening(*opening);
            ASSERT_TRUE(result.IsOk()) << result.message;
            ExpectSamePixels(window.image, result.image);
        }
    }
}

TEST(PictureEntryPoint, MaskColourBecomesTheWindowBitmapsOwn)
{
    // Left half red, right half the GIF's transparent colour; the handler gives the
    // transparent pixels a mask colour of its choosing.
    const std::string bytes = ReadAll(PicturesDir() + "half-transparent.gif");
    PictureOpening opening = OpenPictureBytes(bytes, "masked");
    const PictureLoadResult result = FinishOpening(opening);
    ASSERT_TRUE(result.IsOk()) << result.message;
    ASSERT_TRUE(result.image.HasMask());
    EXPECT_EQ(result.image.GetMaskRed(), 1);
    EXPECT_EQ(result.image.GetMaskGreen(), 2);
    EXPECT_EQ(result.image.GetMaskBlue(), 3);
    EXPECT_EQ(result.image.GetRed(0, 0), 255);
    EXPECT_EQ(result.image.GetGreen(0, 0), 0);
    EXPECT_EQ(result.image.GetRed(15, 3), 1);
    EXPECT_EQ(result.image.GetGreen(15, 3), 2);
    EXPECT_EQ(result.image.GetBlue(15, 3), 3);
}

TEST(PictureEntryPoint, WindowRefusesPipesAndDevicesTheCommandLineReads)
{
    const PictureLoadResult window = LoadPicture("/dev/zero");
    EXPECT_EQ(window.status, PictureLoadStatus::NotAFile);
    EXPECT_NE(window.message.Find("not a regular file"), wxNOT_FOUND) << window.message;

    // The command line reads the device, and refuses its bytes after the first 64 KiB.
    std::istream none(nullptr);
    PictureOpening opening = OpenPicture("/dev/zero", none);
    EXPECT_FALSE(opening.picture);
    EXPECT_EQ(opening.status, PictureLoadStatus::NotAPicture);
    EXPECT_NE(opening.error.find("not a picture"), std::string::npos) << opening.error;
}
