/*
 * Helpers for the picture loading tests. They find the source tree and read its files, compare two
 * load results field by field and pixel by pixel, and load the same bytes two ways: whole through
 * LoadPictureFromMemory, and row by row through ArrivingPicture. SourceRoot underlies
 * TestPicturePath and SourceTreePictures. SameResult is the yardstick each check applies to the
 * finished arriving picture. In the threaded checks Decode runs on a second thread while the test
 * thread waits on the picture's RowFeed, so Feed must be non-null before either starts and Finish
 * comes only after the join.
 */
#include "loading_comparison.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "picture/arriving_picture.h"
#include "common/row_feed.h"
#include "../../fuzz/load_and_convert_input.h"

namespace fs = std::filesystem;

namespace {

// Names each status for failure messages; a value outside the listed enumerators gives "?".
const char* StatusName(PictureLoadStatus status)
{
    switch (status) {
    case PictureLoadStatus::Ok: return "Ok";
    case PictureLoadStatus::NotFound: return "NotFound";
    case PictureLoadStatus::NotAFile: return "NotAFile";
    case PictureLoadStatus::Unreadable: return "Unreadable";
    case PictureLoadStatus::NotAPicture: return "NotAPicture";
    case PictureLoadStatus::TooLarge: return "TooLarge";
    case PictureLoadStatus::Stopped: return "Stopped";
    }
    return "?";
}

} // namespace

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

bool MessageHas(const wxString& message, const std::string& part)
{
    return Utf8(message).find(part) != std::string::npos;
}

std::vector<unsigned char> BytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::vector<unsigned char> FileBytes(const std::string& path)
{
    return BytesOf(ReadWholeFile(path));
}

// Tries $KREVO_TEST_DATA first when it is set, then this source file's folder, walking up from
// each to the first folder that holds fuzz/corpus.
fs::path SourceRoot()
{
    std::vector<fs::path> starts;
    if (const char* data = std::getenv("KREVO_TEST_DATA"))
        starts.push_back(fs::absolute(data));
    starts.push_back(fs::path(__FILE__).parent_path());
    for (const fs::path& start : starts) {
        std::error_code error;
        for (fs::path dir = start.lexically_normal(); !dir.empty(); dir = dir.parent_path()) {
            // Errors go to `error` instead of throwing, so an unreadable folder counts as not
            // holding the corpus.
            if (fs::is_directory(dir / "fuzz" / "corpus", error))
                return dir;
            // The parent of a root is the root itself, so without this stop the walk would never
            // end.
            if (dir == dir.root_path())
                break;
        }
    }
    // The folder two levels above this file's, used unchecked when no start led to fuzz/corpus.
    return fs::path(__FILE__).parent_path() / ".." / "..";
}

std::string ReadWholeFile(const fs::path& path)
{
    // Binary mode keeps the bytes untranslated; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string TestPicturePath(const std::string& name)
{
    return (SourceRoot() / "tests" / "picture" / "data" / "pictures" / name).string();
}

::testing::AssertionResult SameResult(const PictureLoadResult& got, const PictureLoadResult& want)
{
    // Status, message and format fail together in one report, which prints only status and
    // message.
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
    // Two results without an image, equal so far, match with no pixels to compare.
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
    // Alpha is one byte per pixel and RGB three: a 4 x 3 picture has 12 alpha bytes and rows of 12
    // data bytes.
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
        // Whole rows are compared first, so only the first differing row is scanned byte by byte.
        if (std::memcmp(a + row, b + row, stride) == 0)
            continue;
        if (firstRow < 0) {
            firstRow = y;
            firstByte = row;
            // Cannot run past the row, since memcmp has just found a difference in it.
            while (a[firstByte] == b[firstByte])
                ++firstByte;
        }
        lastRow = y;
        ++rows;
    }
    if (rows == 0)
        return ::testing::AssertionSuccess();
    // With width 4 the stride is 12; a first difference at byte 17 lies in row 1 at byte 5 of that
    // row, so x = 5 / 3 = 1 and channel = 17 % 3 = 2 (blue). A stride that is a multiple of 3
    // makes the byte's channel its offset modulo 3.
    const size_t x = (firstByte % stride) / 3, channel = firstByte % 3;
    return ::testing::AssertionFailure() << rows << " of " << height << " rows differ (rows " << firstRow << " to "
                                         << lastRow << "); first at x " << x << " channel " << channel << ": "
                                         << int(a[firstByte]) << ", expected " << int(b[firstByte]);
}

BothWays LoadBothWays(const std::string& bytes, const wxString& name)
{
    BothWays both;
    // Both loads read the same bytes, so any difference in the results comes from the loading path
    // alone.
    both.reference = LoadPictureFromMemory(bytes.data(), bytes.size(), name);
    ArrivingPicture picture(bytes, name);
    // A null Feed means no row decoder took the picture; Decode and Finish still run, and the
    // opening checks are skipped.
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
    // The opening checks come before Decode, while every row is still to come.
    picture.Decode();
    both.arrived = picture.Finish();
    return both;
}

std::vector<SourceTreePicture> SourceTreePictures(const std::vector<std::string>& extensions)
{
    // The fuzz target's inputs start with its settings bytes; the pictures folder holds bare files.
    struct Folder {
        fs::path path;
        size_t skip;
    };
    const fs::path root = SourceRoot();
    // Each fuzz corpus file starts with kFuzzSettingsBytes of fuzz target settings, which are
    // dropped; the test pictures are read whole.
    const Folder folders[] = {{root / "fuzz" / "corpus", kFuzzSettingsBytes},
                              {root / "tests" / "picture" / "data" / "pictures", 0}};
    std::vector<SourceTreePicture> pictures;
    for (const Folder& folder : folders) {
        std::error_code error;
        // A missing folder sets `error` and yields no entries instead of throwing.
        for (const auto& entry : fs::directory_iterator(folder.path, error)) {
            std::string extension = entry.path().extension().string();
            for (char& c : extension)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                continue;
            const std::string bytes = ReadWholeFile(entry.path());
            pictures.push_back(
                {entry.path().string(), bytes.size() > folder.skip ? bytes.substr(folder.skip) : std::string()});
        }
    }
    return pictures;
}

void ExpectAnnouncedRowsFinal(const std::string& bytes, const wxString& name, int height)
{
    const PictureLoadResult reference = LoadPictureFromMemory(bytes.data(), bytes.size(), name);
    ASSERT_TRUE(reference.IsOk()) << Utf8(reference.message);
    ArrivingPicture picture(bytes, name);
    // The ASSERTs all come before the decoder thread starts; returning early while that thread is
    // joinable would end the program.
    ASSERT_NE(picture.Feed(), nullptr);
    RowFeed& feed = *picture.Feed();
    ASSERT_EQ(feed.TotalRows(), height);
    const unsigned char* got = picture.Result().image.GetData();
    const unsigned char* want = reference.image.GetData();
    const size_t stride = static_cast<size_t>(reference.image.GetWidth()) * 3;

    // The lambda holds `picture` by reference, so every way out of the loop below must reach the
    // join.
    std::thread decoder([&picture] { picture.Decode(); });
    int checked = 0;
    for (int k = 1; k <= height; ++k) {
        // False means the feed failed before row k was announced.
        if (!feed.WaitFor(k)) {
            ADD_FAILURE() << "the decoding of a valid picture failed at row " << k;
            break;
        }
        // Normally only the newest row is compared: at k = 5 rows [4, 5). At k = 32, 64, … rows
        // [0, k) are compared again, so a row changed after it was announced is still caught.
        const int from = k % 32 == 0 ? 0 : checked;
        if (std::memcmp(got + from * stride, want + from * stride, (k - from) * stride) != 0) {
            ADD_FAILURE() << "rows [" << from << ", " << k << ") differ from the handler's once announced";
            break;
        }
        checked = k;
    }
    decoder.join();
    EXPECT_TRUE(SameResult(picture.Finish(), reference));
}

void ExpectLateFailureWakesReaders(const std::string& damaged, const wxString& name)
{
    const PictureLoadResult reference = LoadPictureFromMemory(damaged.data(), damaged.size(), name);
    ASSERT_FALSE(reference.IsOk());

    ArrivingPicture picture(damaged, name);
    ASSERT_NE(picture.Feed(), nullptr);
    RowFeed& feed = *picture.Feed();
    // Launched before the decoder so that a reader can already be waiting on every row when the
    // late failure comes.
    auto waiter = std::async(std::launch::async, [&feed] { return feed.WaitForAll(); });
    std::thread decoder([&picture] { picture.Decode(); });
    decoder.join();
    // A ten-second bound turns a reader that is never woken into a test failure instead of a hang.
    if (waiter.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "a reader still waits for the rows after the decoding failed";
        // Fail wakes the waiter, so that waiter.get() and the future's destructor do not block
        // forever.
        feed.Fail(); // lets the test end
    }
    EXPECT_FALSE(waiter.get()) << "a reader was told that every row of a failed picture is final";
    EXPECT_TRUE(feed.Failed());
    // Once the feed has failed, even row 1 is reported as not coming.
    EXPECT_FALSE(feed.WaitFor(1));
    EXPECT_TRUE(SameResult(picture.Finish(), reference));
}

// The percentage of a warning "... N% of its pixel data ...", or -1.
int WarnedPercent(const wxString& warning)
{
    const std::string text = Utf8(warning);
    const size_t percent = text.find("% of its pixel data");
    if (percent == std::string::npos)
        return -1;
    size_t start = percent;
    // Walks back over the digits before the '%': in "37% of its pixel data" start stops at the '3'
    // and atoi reads 37.
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        --start;
    return std::atoi(text.substr(start, percent - start).c_str());
}
