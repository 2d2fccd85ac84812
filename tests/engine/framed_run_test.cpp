// A run of a cropped, turned or mirrored picture makes the art of the picture cropped,
// turned and mirrored beforehand, in every reading, with a transparent ground chosen from
// the framed picture and a size in characters counted on it.
#include <gtest/gtest.h>

#include <random>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/fitting_columns.h"
#include "engine/grid_size.h"

namespace {

// A dark disc off centre, a grey ramp along the top and noise, over a ground whose right
// part and a corner below the disc are transparent: no two turns of it look alike, nor
// its halves. Its visible part is light, the part around the disc dark.
wxImage Lopsided()
{
    const int width = 157, height = 93;
    std::mt19937 rng(7);
    wxImage image(width, height, false);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - 40, dy = y - 60;
            unsigned char v = 255;
            if (dx * dx + dy * dy < 600)
                v = static_cast<unsigned char>(rng() % 70);
            else if (y < 15)
                v = static_cast<unsigned char>(x * 255 / width);
            else if (rng() % 9 == 0)
                v = 90;
            image.SetRGB(x, y, v, v, v);
            image.SetAlpha(x, y, x > 120 || (x < 30 && y > 80) ? 0 : 255);
        }
    }
    return image;
}

// The picture framed by hand with wxImage's own calls.
wxImage FramedByHand(const wxImage& picture, const wxRect& crop, int turns, bool mirror)
{
    wxImage framed = crop.IsEmpty() ? picture.Copy() : picture.GetSubImage(crop);
    for (int i = 0; i < turns; ++i)
        framed = framed.Rotate90(true);
    return mirror ? framed.Mirror(true) : framed;
}

struct Framing {
    wxRect crop;
    int turns;
    bool mirror;
};

const Framing kFramings[] = {
    {wxRect(), 1, false},
    {wxRect(), 2, true},
    {wxRect(), 0, true},
    {wxRect(13, 30, 101, 55), 0, false},
    {wxRect(13, 30, 101, 55), 3, false},
    {wxRect(100, 5, 57, 80), 1, true}, // mostly transparent
    {wxRect(15, 38, 50, 55), 0, false}, // dark where visible: Auto's ground is white
};

struct Reading {
    const char* name;
    void (*set)(RunSettings&);
};

const Reading kReadings[] = {
    {"as drawn", [](RunSettings&) {}},
    {"photo, blur",
     [](RunSettings& s) {
         s.reading = PictureReading::Photo;
         s.blur = true;
     }},
    {"black and white, automatic", [](RunSettings& s) { s.reading = PictureReading::BlackAndWhite; }},
    {"photo in discord's font, auto ground",
     [](RunSettings& s) {
         s.reading = PictureReading::Photo;
         s.fontProfile = FontProfileId::Discord;
         s.ground = TransparentGround::Auto;
     }},
    {"as drawn, 23 columns, no border",
     [](RunSettings& s) {
         s.columns = 23;
         s.border = false;
     }},
    {"black and white, 9 rows, black ground",
     [](RunSettings& s) {
         s.reading = PictureReading::BlackAndWhite;
         s.rows = 9;
         s.ground = TransparentGround::Black;
     }},
};

TEST(FramedRun, MakesTheArtOfThePictureFramedBeforehand)
{
    const wxImage picture = Lopsided();
    for (const Reading& reading : kReadings) {
        for (const Framing& f : kFramings) {
            SCOPED_TRACE(testing::Message() << reading.name << "; turns " << f.turns << " mirror " << f.mirror
                                            << " crop " << f.crop.width << "x" << f.crop.height);
            RunSettings plain;
            plain.gridWidth = plain.gridHeight = 120; // a coarser grid: more cells
            reading.set(plain);
            RunSettings framed = plain;
            framed.frame.crop = f.crop;
            framed.frame.quarterTurns = f.turns;
            framed.frame.mirror = f.mirror;
            RunObserver quiet;
            const ConversionResult want = ConvertPicture(FramedByHand(picture, f.crop, f.turns, f.mirror), plain, 1, quiet);
            for (int threads : {1, 2}) {
                const ConversionResult got = ConvertPicture(picture, framed, threads, quiet);
                EXPECT_EQ(got.text, want.text) << threads << " threads";
                EXPECT_EQ(got.markCount, want.markCount);
            }
            EXPECT_EQ(LargestFittingColumns(picture, framed, 1),
                      LargestFittingColumns(FramedByHand(picture, f.crop, f.turns, f.mirror), plain, 1));
            // The art differs from the picture's unframed art: the frame was not ignored.
            EXPECT_NE(ConvertPicture(picture, plain, 1, quiet).text, want.text);
        }
    }
}

// A size the framed picture can be scaled to is allowed even where the whole picture's is not,
// and the turn swaps the sides that count.
TEST(FramedRun, TheSizeProblemIsTheFramedPictures)
{
    const wxImage tall(200, 2000, false);
    RunSettings settings;
    settings.columns = 4000;
    EXPECT_FALSE(FramedSizeProblem(tall, settings).empty());
    settings.frame.quarterTurns = 1;
    EXPECT_TRUE(FramedSizeProblem(tall, settings).empty());
    settings.frame.quarterTurns = 0;
    settings.frame.crop = wxRect(0, 1000, 200, 10);
    EXPECT_TRUE(FramedSizeProblem(tall, settings).empty());
    RunObserver quiet;
    settings.frame.crop = wxRect();
    EXPECT_FALSE(ConvertPicture(tall, settings, 1, quiet).sizeProblem.empty());
}

} // namespace
