// Converting a picture while it is still being decoded: the same result as converting the
// decoded picture, no row read before it is announced, and a decoder that gives up ends
// the run instead of hanging it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>

#include "picture/arriving_picture.h"
#include "picture/picture_loading.h"
#include "common/row_feed.h"
#include "support/recorded_run.h"

namespace {

// Dark shapes on white with noise: every kind of cell.
wxImage MakePicture(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    wxImage image(width, height, false);
    unsigned char* p = image.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            const int dx = x - width / 3, dy = y - height / 2;
            const bool ring = (dx * dx + dy * dy) / 97 % 4 == 0;
            const bool band = (y / 20) % 5 == 3;
            const unsigned char v = band ? 255 : ring ? static_cast<unsigned char>(rng() % 60) : (x / 9) % 3 == 0 ? 120 : 250;
            p[0] = v;
            p[1] = static_cast<unsigned char>(255 - (255 - v) * (x % 11) / 10);
            p[2] = v;
        }
    }
    return image;
}

std::string SavedBytes(const wxImage& picture, wxBitmapType type)
{
    wxMemoryOutputStream out;
    wxImage copy = picture.Copy();
    EXPECT_TRUE(copy.SaveFile(out, type));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The picture stored as a JPEG, as an RGB PNG, and as a palette PNG of 16 colours (grey
// levels, which the PNG row decoder expands).
std::vector<std::string> EncodedPictures(const wxImage& picture)
{
    std::vector<std::string> encoded = {SavedBytes(picture, wxBITMAP_TYPE_JPEG),
                                        SavedBytes(picture, wxBITMAP_TYPE_PNG)};
    wxImage palette = picture.Copy();
    unsigned char* p = palette.GetData();
    for (size_t i = 0; i < static_cast<size_t>(palette.GetWidth()) * palette.GetHeight(); ++i, p += 3)
        p[0] = p[1] = p[2] = static_cast<unsigned char>(p[1] / 16 * 17);
    palette.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_PALETTE);
    encoded.push_back(SavedBytes(palette, wxBITMAP_TYPE_PNG));
    return encoded;
}

TEST(ArrivingConversion, AJpegOrPngConvertedWhileDecodingGivesTheTextOfTheDecodedPicture)
{
    std::vector<RunSetup> setups;
    for (int threads : {1, 2, 3}) {
        RunSetup s;
        s.threads = threads;
        setups.push_back(s);
        s.speed = false;
        s.border = false;
        setups.push_back(s);
        s.blur = true; // waits for the whole picture
        setups.push_back(s);
        RunSetup t;
        t.threads = threads;
        t.block = true;
        t.split = true;
        t.maximum = 60; // stops at the first long line
        t.fill = L'>';
        setups.push_back(t);
        t.block = false;
        t.maximum = 400; // boxes
        setups.push_back(t);
        RunSetup photo;
        photo.threads = threads;
        photo.reading = PictureReading::Photo; // reads two rows above and below its band
        setups.push_back(photo);
        RunSetup bw;
        bw.threads = threads;
        bw.reading = PictureReading::BlackAndWhite;
        bw.percent = 45; // a fixed threshold streams
        setups.push_back(bw);
        bw.percent = kAutomaticThreshold; // waits for the whole picture
        setups.push_back(bw);
    }
    const int sizes[][2] = {{1, 1}, {37, 21}, {257, 130}, {640, 410}};
    int streamed = 0;
    for (const auto& size : sizes) {
      const std::vector<std::string> encoded = EncodedPictures(MakePicture(size[0], size[1], static_cast<unsigned>(size[0])));
      for (size_t e = 0; e < encoded.size(); ++e) {
        const std::string& bytes = encoded[e];
        const PictureLoadResult decoded = LoadPictureFromMemory(bytes.data(), bytes.size(), "picture");
        ASSERT_TRUE(decoded.IsOk()) << decoded.message;
        ASSERT_FALSE(decoded.image.HasAlpha());
        for (size_t i = 0; i < setups.size(); ++i) {
            SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " encoding " << e << " setup " << i);
            const RunResult expected = RunRecorded(decoded.image, setups[i]);
            ArrivingPicture arriving(bytes, "picture");
            ASSERT_TRUE(arriving.Result().IsOk());
            ASSERT_NE(arriving.Feed(), nullptr);
            std::thread decoding([&arriving] { arriving.Decode(); });
            const RunResult got = RunRecorded(arriving.Result().image, setups[i], arriving.Feed());
            decoding.join();
            EXPECT_TRUE(arriving.Finish().IsOk());
            ExpectSameRun(got, expected);
            ++streamed;
        }
      }
    }
    EXPECT_EQ(streamed, 4 * 3 * 24);
}

// Rows that are not announced yet hold black; each is written just before it is
// announced, in small steps with pauses. A cell read too early would see the black. Cells
// fitted in a font read more rows below their own (Discord's lines are 31 picture rows high
// here, and the line's spill reads 3 more).
TEST(ArrivingConversion, RowsAreReadOnlyOnceAnnounced)
{
    const wxImage picture = MakePicture(300, 260, 3);
    const std::optional<FontProfileId> noFont;
    for (bool border : {true, false}) {
      for (const PictureReading reading : {PictureReading::AsDrawn, PictureReading::Photo}) {
       for (const std::optional<FontProfileId> font : {noFont, std::optional<FontProfileId>(FontProfileId::Discord)}) {
        for (int threads : {2, 4}) {
            if (font && reading == PictureReading::AsDrawn)
                continue;
            SCOPED_TRACE(testing::Message() << "border " << border << " threads " << threads << " reading "
                                            << static_cast<int>(reading) << (font ? " in a font" : ""));
            RunSetup s;
            s.border = border;
            s.reading = reading;
            s.threads = threads;
            s.fontProfile = font;
            const RunResult expected = RunRecorded(picture, s);
            wxImage target(picture.GetWidth(), picture.GetHeight(), true);
            RowFeed feed(picture.GetHeight());
            std::thread writer([&] {
                const size_t stride = static_cast<size_t>(picture.GetWidth()) * 3;
                for (int row = 0; row < picture.GetHeight(); row += 7) {
                    const int rows = std::min(7, picture.GetHeight() - row);
                    std::copy_n(picture.GetData() + row * stride, rows * stride, target.GetData() + row * stride);
                    feed.Publish(row + rows);
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            });
            const RunResult got = RunRecorded(target, s, &feed);
            writer.join();
            ExpectSameRun(got, expected);
        }
       }
      }
    }
}

// A cropped or turned picture is framed once the whole of it is there: rows announced
// late still make the art of the picture framed beforehand.
TEST(ArrivingConversion, AFramedPictureWaitsForTheWholePicture)
{
    const wxImage picture = MakePicture(300, 260, 5);
    PictureFrame turned;
    turned.quarterTurns = 1;
    PictureFrame cropped;
    cropped.crop = wxRect(40, 30, 200, 200);
    cropped.mirror = true;
    for (const PictureFrame& frame : {turned, cropped}) {
        RunSetup s;
        s.threads = 2;
        s.frame = frame;
        const RunResult expected = RunRecorded(picture, s);
        wxImage target(picture.GetWidth(), picture.GetHeight(), true);
        RowFeed feed(picture.GetHeight());
        std::thread writer([&] {
            const size_t stride = static_cast<size_t>(picture.GetWidth()) * 3;
            for (int row = 0; row < picture.GetHeight(); row += 20) {
                const int rows = std::min(20, picture.GetHeight() - row);
                std::copy_n(picture.GetData() + row * stride, rows * stride, target.GetData() + row * stride);
                feed.Publish(row + rows);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        const RunResult got = RunRecorded(target, s, &feed);
        writer.join();
        ExpectSameRun(got, expected);
    }
}

TEST(ArrivingConversion, AFeedThatFailsEndsTheRunWithoutADocument)
{
    const wxImage picture = MakePicture(200, 300, 9);
    for (bool blur : {false, true}) {
        SCOPED_TRACE(blur ? "waiting for the whole picture" : "rows as they come");
        RunSetup s;
        s.blur = blur;
        s.threads = 2;
        RowFeed feed(picture.GetHeight());
        std::thread decoder([&] {
            feed.Publish(45);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            feed.Fail();
        });
        const RunResult got = RunRecorded(picture, s, &feed);
        decoder.join();
        EXPECT_TRUE(got.documents.empty());
        EXPECT_TRUE(feed.Failed());
        EXPECT_FALSE(feed.WaitFor(1));
    }
}

} // namespace
