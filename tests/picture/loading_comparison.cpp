#include "loading_comparison.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "picture/arriving_picture.h"
#include "engine/row_feed.h"

namespace fs = std::filesystem;

namespace {

const char* StatusName(PictureLoadStatus status)
{
    switch (status) {
    case PictureLoadStatus::Ok: return "Ok";
    case PictureLoadStatus::NotFound: return "NotFound";
    case PictureLoadStatus::NotAFile: return "NotAFile";
    case PictureLoadStatus::Unreadable: return "Unreadable";
    case PictureLoadStatus::NotAPicture: return "NotAPicture";
    case PictureLoadStatus::TooLarge: return "TooLarge";
    }
    return "?";
}

} // namespace

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

fs::path SourceRoot()
{
    std::vector<fs::path> starts;
    if (const char* data = std::getenv("KREVO_TEST_DATA"))
        starts.push_back(fs::absolute(data));
    starts.push_back(fs::path(__FILE__).parent_path());
    for (const fs::path& start : starts) {
        std::error_code error;
        for (fs::path dir = start.lexically_normal(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "fuzz" / "corpus", error))
                return dir;
            if (dir == dir.root_path())
                break;
        }
    }
    return fs::path(__FILE__).parent_path() / ".." / "..";
}

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

::testing::AssertionResult SameResult(const PictureLoadResult& got, const PictureLoadResult& want)
{
    if (got.status != want.status || got.message != want.message || got.format != want.format)
        return ::testing::AssertionFailure() << "status " << StatusName(got.status) << " \"" << Utf8(got.message)
                                             << "\", expected " << StatusName(want.status) << " \""
                                             << Utf8(want.message) << "\"";
    if (got.warning != want.warning)
        return ::testing::AssertionFailure() << "warning \"" << Utf8(got.warning) << "\", expected \""
                                             << Utf8(want.warning) << "\"";
    if (got.image.IsOk() != want.image.IsOk())
        return ::testing::AssertionFailure() << "image IsOk() " << got.image.IsOk() << ", expected "
                                             << want.image.IsOk();
    if (!want.image.IsOk())
        return ::testing::AssertionSuccess();
    const int width = want.image.GetWidth(), height = want.image.GetHeight();
    if (got.image.GetWidth() != width || got.image.GetHeight() != height)
        return ::testing::AssertionFailure() << "image " << got.image.GetWidth() << "x" << got.image.GetHeight()
                                             << ", expected " << width << "x" << height;
    if (got.image.HasAlpha() != want.image.HasAlpha())
        return ::testing::AssertionFailure() << "alpha " << got.image.HasAlpha() << ", expected "
                                             << want.image.HasAlpha();
    if (got.image.HasMask() != want.image.HasMask())
        return ::testing::AssertionFailure() << "mask " << got.image.HasMask() << ", expected "
                                             << want.image.HasMask();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (want.image.HasAlpha() && std::memcmp(got.image.GetAlpha(), want.image.GetAlpha(), pixels) != 0)
        return ::testing::AssertionFailure() << "the alpha channels differ";
    const unsigned char* a = got.image.GetData();
    const unsigned char* b = want.image.GetData();
    const size_t stride = static_cast<size_t>(width) * 3;
    int firstRow = -1, lastRow = -1, rows = 0;
    size_t firstByte = 0;
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * stride;
        if (std::memcmp(a + row, b + row, stride) == 0)
            continue;
        if (firstRow < 0) {
            firstRow = y;
            firstByte = row;
            while (a[firstByte] == b[firstByte])
                ++firstByte;
        }
        lastRow = y;
        ++rows;
    }
    if (rows == 0)
        return ::testing::AssertionSuccess();
    const size_t x = (firstByte % stride) / 3, channel = firstByte % 3;
    return ::testing::AssertionFailure() << rows << " of " << height << " rows differ (rows " << firstRow << " to "
                                         << lastRow << "); first at x " << x << " channel " << channel << ": "
                                         << int(a[firstByte]) << ", expected " << int(b[firstByte]);
}

BothWays LoadBothWays(const std::string& bytes, const wxString& name)
{
    BothWays both;
    both.reference = LoadPictureFromMemory(bytes.data(), bytes.size(), name);
    ArrivingPicture picture(bytes, name);
    both.rowDecoded = picture.Feed() != nullptr;
    if (both.rowDecoded) {
        // Opened but not decoded: checked and sized, with every row still to come.
        EXPECT_TRUE(picture.Result().IsOk()) << Utf8(picture.Result().message);
        EXPECT_EQ(picture.Feed()->TotalRows(), picture.Result().image.GetHeight());
        if (both.reference.IsOk()) {
            EXPECT_EQ(picture.Result().image.GetWidth(), both.reference.image.GetWidth());
            EXPECT_EQ(picture.Result().image.GetHeight(), both.reference.image.GetHeight());
        }
    }
    picture.Decode();
    both.arrived = picture.Finish();
    return both;
}
