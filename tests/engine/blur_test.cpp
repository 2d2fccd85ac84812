// BlurImageInPlace: the bytes of wxImage::Blur(5) wherever the library stays inside the
// picture, and a box blur with clamped positions for pictures 5 pixels or less wide or high.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>

#include "engine/image_preparation.h"

namespace {

constexpr int kRadius = 5;

// A blurred copy of `image` (which keeps its pixels).
wxImage Blurred(wxImage image)
{
    BlurImageInPlace(image);
    return image;
}

struct Size {
    int width;
    int height;
};

std::string Describe(Size size, bool alpha)
{
    std::ostringstream text;
    text << size.width << "x" << size.height << (alpha ? " with alpha" : " without alpha");
    return text.str();
}

wxImage RandomImage(Size size, bool alpha, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    wxImage image(size.width, size.height, false);
    unsigned char* rgb = image.GetData();
    const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    for (size_t i = 0; i < pixels * 3; ++i)
        rgb[i] = static_cast<unsigned char>(byte(random));
    if (alpha) {
        image.SetAlpha();
        unsigned char* a = image.GetAlpha();
        for (size_t i = 0; i < pixels; ++i)
            a[i] = static_cast<unsigned char>(byte(random));
    }
    return image;
}

// The picture as separate planes of ints (red, green, blue and, when present, alpha).
struct Planes {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> planes;

    int& At(size_t plane, int x, int y) { return planes[plane][static_cast<size_t>(y * width + x)]; }
    int At(size_t plane, int x, int y) const { return planes[plane][static_cast<size_t>(y * width + x)]; }
};

Planes ToPlanes(const wxImage& image)
{
    Planes p;
    p.width = image.GetWidth();
    p.height = image.GetHeight();
    p.planes.assign(image.HasAlpha() ? 4 : 3,
                    std::vector<int>(static_cast<size_t>(p.width) * static_cast<size_t>(p.height)));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            p.At(0, x, y) = image.GetRed(x, y);
            p.At(1, x, y) = image.GetGreen(x, y);
            p.At(2, x, y) = image.GetBlue(x, y);
            if (image.HasAlpha())
                p.At(3, x, y) = image.GetAlpha(x, y);
        }
    }
    return p;
}

wxImage ToImage(const Planes& p)
{
    wxImage image(p.width, p.height, false);
    if (p.planes.size() == 4)
        image.SetAlpha();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(p.At(0, x, y)), static_cast<unsigned char>(p.At(1, x, y)),
                         static_cast<unsigned char>(p.At(2, x, y)));
            if (p.planes.size() == 4)
                image.SetAlpha(x, y, static_cast<unsigned char>(p.At(3, x, y)));
        }
    }
    return image;
}

int Limit(int value, int last)
{
    if (value < 0)
        return 0;
    if (value > last)
        return last;
    return value;
}

// Straightforward box average in one direction: every output sample adds up its 11
// neighbours one by one, a position off the picture standing for the nearest edge pixel,
// and the sum is divided with truncation.
Planes ReferencePass(const Planes& in, bool horizontal)
{
    Planes out = in;
    for (size_t plane = 0; plane < in.planes.size(); ++plane) {
        for (int y = 0; y < in.height; ++y) {
            for (int x = 0; x < in.width; ++x) {
                int sum = 0;
                for (int k = -kRadius; k <= kRadius; ++k) {
                    if (horizontal)
                        sum += in.At(plane, Limit(x + k, in.width - 1), y);
                    else
                        sum += in.At(plane, x, Limit(y + k, in.height - 1));
                }
                out.At(plane, x, y) = sum / (2 * kRadius + 1);
            }
        }
    }
    return out;
}

wxImage ReferenceHorizontal(const wxImage& image) { return ToImage(ReferencePass(ToPlanes(image), true)); }
wxImage ReferenceVertical(const wxImage& image) { return ToImage(ReferencePass(ToPlanes(image), false)); }
wxImage ReferenceBlur(const wxImage& image) { return ReferenceVertical(ReferenceHorizontal(image)); }

// Same size, same presence of alpha, same colour and alpha bytes; names the first pixel
// that differs.
::testing::AssertionResult SamePixels(const wxImage& actual, const wxImage& expected)
{
    if (!actual.IsOk() || !expected.IsOk())
        return ::testing::AssertionFailure() << "invalid image";
    if (actual.GetWidth() != expected.GetWidth() || actual.GetHeight() != expected.GetHeight())
        return ::testing::AssertionFailure() << "size " << actual.GetWidth() << "x" << actual.GetHeight()
                                             << ", expected " << expected.GetWidth() << "x" << expected.GetHeight();
    if (actual.HasAlpha() != expected.HasAlpha())
        return ::testing::AssertionFailure() << "alpha channel present: " << actual.HasAlpha() << ", expected "
                                             << expected.HasAlpha();
    for (int y = 0; y < actual.GetHeight(); ++y) {
        for (int x = 0; x < actual.GetWidth(); ++x) {
            const std::array<int, 4> a{actual.GetRed(x, y), actual.GetGreen(x, y), actual.GetBlue(x, y),
                                       actual.HasAlpha() ? actual.GetAlpha(x, y) : 0};
            const std::array<int, 4> e{expected.GetRed(x, y), expected.GetGreen(x, y), expected.GetBlue(x, y),
                                       expected.HasAlpha() ? expected.GetAlpha(x, y) : 0};
            if (a != e)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is rgba " << a[0] << " " << a[1] << " " << a[2] << " "
                       << a[3] << ", expected " << e[0] << " " << e[1] << " " << e[2] << " " << e[3];
        }
    }
    return ::testing::AssertionSuccess();
}

// Wider and taller than the radius: both passes of the library stay inside the picture.
const std::vector<Size> kLibrarySizes = {
    {6, 6}, {6, 7}, {7, 6}, {6, 200}, {200, 6}, {11, 11}, {12, 13}, {31, 17}, {64, 64}, {100, 37}, {300, 200},
};

// At most as wide or as high as the radius.
const std::vector<Size> kTinySizes = {
    {1, 1}, {1, 2}, {2, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 5}, {5, 40}, {40, 5},
};

TEST(BlurImageInPlace, SameBytesAsLibraryBlurWhenWiderAndTallerThanRadius)
{
    unsigned seed = 1;
    for (const Size size : kLibrarySizes) {
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(Describe(size, alpha));
            const wxImage image = RandomImage(size, alpha, seed++);
            EXPECT_TRUE(SamePixels(Blurred(image), image.Blur(kRadius)));
        }
    }
}

// The reference used for the small sizes below is the library's formula.
TEST(BlurImageInPlace, ReferenceAgreesWithLibraryBlurWhenWiderAndTallerThanRadius)
{
    unsigned seed = 100;
    for (const Size size : kLibrarySizes) {
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(Describe(size, alpha));
            const wxImage image = RandomImage(size, alpha, seed++);
            EXPECT_TRUE(SamePixels(ReferenceBlur(image), image.Blur(kRadius)));
        }
    }
}

// The library's horizontal pass stays inside the picture whenever the width is above the
// radius, whatever the height, and its vertical pass whenever the height is; each pass
// that does matches the blur here, the other pass is taken from the reference.
TEST(BlurImageInPlace, EachLibraryPassMatchesWhereItStaysInside)
{
    struct Case {
        Size size;
        bool libraryHorizontal;  // else the library's vertical pass is the safe one
    };
    const std::vector<Case> cases = {
        {{6, 1}, true},  {{6, 5}, true},  {{40, 3}, true},  {{300, 2}, true},
        {{1, 6}, false}, {{5, 6}, false}, {{3, 40}, false}, {{2, 300}, false},
    };
    unsigned seed = 200;
    for (const Case& c : cases) {
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(Describe(c.size, alpha));
            const wxImage image = RandomImage(c.size, alpha, seed++);
            const wxImage expected = c.libraryHorizontal ? ReferenceVertical(image.BlurHorizontal(kRadius))
                                                         : ReferenceHorizontal(image).BlurVertical(kRadius);
            EXPECT_TRUE(SamePixels(Blurred(image), expected));
        }
    }
}

TEST(BlurImageInPlace, SmallPicturesGetTheClampedBoxBlur)
{
    unsigned seed = 300;
    for (const Size size : kTinySizes) {
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(Describe(size, alpha));
            const wxImage image = RandomImage(size, alpha, seed++);
            EXPECT_TRUE(SamePixels(Blurred(image), ReferenceBlur(image)));
        }
    }
}

// Worked by hand: along a line of three pixels 0, 0, 121 the windows hold 6, 5 and 4 copies
// of the first pixel, 1 of the middle one and 4, 5 and 6 copies of the last one, giving
// 484 / 11, 605 / 11 and 726 / 11; along 0, 10 the sums 50 and 60 are truncated to 4 and 5.
TEST(BlurImageInPlace, HandWorkedLines)
{
    struct Case {
        bool across;  // a row, else a column
        std::vector<int> values;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {true, {0, 0, 121}, {44, 55, 66}},
        {false, {0, 0, 121}, {44, 55, 66}},
        {true, {0, 10}, {4, 5}},
        {false, {0, 10}, {4, 5}},
        {true, {77}, {77}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.values.size());
        SCOPED_TRACE(std::string(c.across ? "row of " : "column of ") + std::to_string(n));
        wxImage image(c.across ? n : 1, c.across ? 1 : n);
        image.SetAlpha();
        for (int i = 0; i < n; ++i) {
            const int x = c.across ? i : 0;
            const int y = c.across ? 0 : i;
            const auto v = static_cast<unsigned char>(c.values[static_cast<size_t>(i)]);
            image.SetRGB(x, y, v, v, 255);
            image.SetAlpha(x, y, v);
        }
        const wxImage blurred = Blurred(image);
        ASSERT_TRUE(blurred.IsOk());
        ASSERT_TRUE(blurred.HasAlpha());
        for (int i = 0; i < n; ++i) {
            const int x = c.across ? i : 0;
            const int y = c.across ? 0 : i;
            const int e = c.expected[static_cast<size_t>(i)];
            EXPECT_EQ(blurred.GetRed(x, y), e) << "at " << i;
            EXPECT_EQ(blurred.GetGreen(x, y), e) << "at " << i;
            EXPECT_EQ(blurred.GetBlue(x, y), 255) << "at " << i;
            EXPECT_EQ(blurred.GetAlpha(x, y), e) << "at " << i;
        }
    }
}

TEST(BlurImageInPlace, UniformPictureStaysUniform)
{
    std::vector<Size> sizes = kTinySizes;
    sizes.insert(sizes.end(), kLibrarySizes.begin(), kLibrarySizes.end());
    for (const Size size : sizes) {
        SCOPED_TRACE(Describe(size, true));
        wxImage image(size.width, size.height);
        image.SetRGB(wxRect(0, 0, size.width, size.height), 200, 13, 77);
        image.SetAlpha();
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                image.SetAlpha(x, y, 90);
        const wxImage blurred = Blurred(image);
        EXPECT_TRUE(SamePixels(blurred, image));
    }
}

TEST(BlurImageInPlace, KeepsTheMaskColourLikeTheLibrary)
{
    for (const Size size : {Size{3, 3}, Size{20, 9}}) {
        SCOPED_TRACE(Describe(size, false));
        wxImage image = RandomImage(size, false, 400);
        image.SetMaskColour(1, 2, 3);
        const wxImage blurred = Blurred(image);
        ASSERT_TRUE(blurred.HasMask());
        EXPECT_EQ(blurred.GetMaskRed(), 1);
        EXPECT_EQ(blurred.GetMaskGreen(), 2);
        EXPECT_EQ(blurred.GetMaskBlue(), 3);
    }
    const wxImage plain = Blurred(RandomImage({8, 8}, false, 401));
    EXPECT_FALSE(plain.HasMask());
}

TEST(BlurImageInPlace, InvalidImageStaysInvalid)
{
    EXPECT_FALSE(Blurred(wxImage()).IsOk());
}

} // namespace
