#include "engine/image_preparation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/run_settings.h"

namespace {

constexpr int kBlurRadius = 5;
constexpr int kBlurArea = 2 * kBlurRadius + 1;  // samples averaged per output sample
// A cell is blank or solid once more than (its area - this) pixels are white or dark.
constexpr int kClassifySlack = 50;
// A cell is mixed once it has more than this many white and dark pixels each.
constexpr int kMixedMinimum = 5;

// Horizontal pass of the box blur. Each of the `channels` interleaved channels of every
// row becomes the sum of the kBlurArea samples centred on it, divided by kBlurArea with
// truncation; positions before the first or after the last pixel of the row take that
// end pixel. A running sum keeps the cost at two reads per sample.
void BlurRows(const unsigned char* src, unsigned char* dst, int width, int height, int channels)
{
    const size_t rowLength = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = src + static_cast<size_t>(y) * rowLength;
        unsigned char* out = dst + static_cast<size_t>(y) * rowLength;
        for (int c = 0; c < channels; ++c) {
            const auto sample = [&](int x) {
                return static_cast<int>(in[static_cast<size_t>(std::clamp(x, 0, width - 1)) * channels + c]);
            };
            int sum = 0;
            for (int k = -kBlurRadius; k <= kBlurRadius; ++k)
                sum += sample(k);
            for (int x = 0; x < width; ++x) {
                out[static_cast<size_t>(x) * channels + c] = static_cast<unsigned char>(sum / kBlurArea);
                sum += sample(x + kBlurRadius + 1) - sample(x - kBlurRadius);
            }
        }
    }
}

// Vertical pass of the box blur over rows of `rowLength` bytes: each byte becomes the sum
// of the kBlurArea bytes above, at and below it in its column, divided by kBlurArea with
// truncation; rows above the first or below the last take that end row. The running sums
// of all columns move down one row at a time, so memory is read in row order.
void BlurColumns(const unsigned char* src, unsigned char* dst, size_t rowLength, int height,
                 std::vector<int>& sums)
{
    const auto row = [&](int y) { return src + static_cast<size_t>(std::clamp(y, 0, height - 1)) * rowLength; };
    sums.assign(rowLength, 0);
    for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
        const unsigned char* in = row(k);
        for (size_t i = 0; i < rowLength; ++i)
            sums[i] += in[i];
    }
    for (int y = 0; y < height; ++y) {
        unsigned char* out = dst + static_cast<size_t>(y) * rowLength;
        const unsigned char* entering = row(y + kBlurRadius + 1);
        const unsigned char* leaving = row(y - kBlurRadius);
        for (size_t i = 0; i < rowLength; ++i) {
            out[i] = static_cast<unsigned char>(sums[i] / kBlurArea);
            sums[i] += entering[i] - leaving[i];
        }
    }
}

// The image with the white border described at PrepareWorkingImage.
wxImage AddWhiteBorder(const wxImage& image)
{
    // wxImage::Size fills the new canvas with the colour given, pastes the picture with
    // its alpha values and gives the rest of a new alpha channel the value 255.
    return image.Size(wxSize(image.GetWidth() + 2 * kBorderWidth, image.GetHeight() + kBorderHeight),
                      wxPoint(kBorderWidth, 0), 255, 255, 255);
}

} // namespace

CellSteps ComputeCellSteps(int gridWidth, int gridHeight)
{
    const int kWidth = std::abs(static_cast<int>(kGridRange.maximum) - gridWidth) / 10;
    const int kHeight = std::abs(static_cast<int>(kGridRange.maximum) - gridHeight) / 10;
    CellSteps steps;
    steps.horizontal = kWidth + 6;
    steps.vertical = static_cast<int>(kHeight * 3.5 + 20);
    return steps;
}

CellSteps CellStepsFor(const PictureSettings& settings)
{
    const CellSteps steps = ComputeCellSteps(settings.gridWidth, settings.gridHeight);
    if (!settings.fontProfile)
        return steps;
    const MeasuredFontProfile& profile = MeasuredProfile(*settings.fontProfile);
    const CellSteps heightSteps = ComputeCellSteps(settings.gridHeight, settings.gridHeight);
    CellSteps profileSteps;
    profileSteps.horizontal = steps.horizontal;
    profileSteps.vertical =
        std::max(1, static_cast<int>(std::lround(heightSteps.horizontal * profile.lineHeight / profile.advance[0])));
    return profileSteps;
}

// The blurred image has the bytes of wxImage::Blur(kBlurRadius) for every image wider
// and taller than kBlurRadius pixels, the library's horizontal pass depending on the
// width only and its vertical pass on the height only. For narrower or lower images the
// library sums the first kBlurRadius + 1 pixels of a row or column without clamping,
// reading the next row or past the end of the buffer; here every position is clamped to
// the image.
void BlurImageInPlace(wxImage& image)
{
    if (!image.IsOk())
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);

    // GetData and GetAlpha hand out shared buffers; writing one pixel through SetRGB gives
    // this image its own copy first (only when it shares one), so other images keep theirs.
    image.SetRGB(0, 0, image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));

    // The rows are blurred into a scratch buffer and the columns from there back into the
    // image: one picture-sized buffer besides the image itself.
    std::vector<unsigned char> across(pixelCount * 3);
    std::vector<int> sums;
    BlurRows(image.GetData(), across.data(), width, height, 3);
    BlurColumns(across.data(), image.GetData(), static_cast<size_t>(width) * 3, height, sums);
    if (image.HasAlpha()) {
        BlurRows(image.GetAlpha(), across.data(), width, height, 1);
        BlurColumns(across.data(), image.GetAlpha(), static_cast<size_t>(width), height, sums);
    }
    // wxImage::Blur keeps the mask colour too (the blurred pixels no longer need to match
    // it); the image keeps its own.
}

TransparentGround GroundFor(const wxImage& image)
{
    if (!image.IsOk() || !image.HasAlpha())
        return TransparentGround::White;
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    double weight = 0;
    double light = 0;
    for (size_t i = 0; i < count; ++i) {
        const double a = alpha[i];
        weight += a;
        light += a * (0.299 * rgb[3 * i] + 0.587 * rgb[3 * i + 1] + 0.114 * rgb[3 * i + 2]);
    }
    return weight > 0 && light / weight > 127.5 ? TransparentGround::Black : TransparentGround::White;
}

void FlattenTransparency(wxImage& image, TransparentGround ground)
{
    if (!image.IsOk() || !image.HasAlpha())
        return;
    if (ground == TransparentGround::Auto)
        ground = GroundFor(image);
    const unsigned char level = ground == TransparentGround::Black ? 0 : 255;
    const int width = image.GetWidth();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(image.GetHeight());

    const unsigned char* alpha = image.GetAlpha();
    size_t first = 0;
    while (first < count && alpha[first] == wxIMAGE_ALPHA_OPAQUE)
        ++first;
    if (first == count)
        return;

    // GetData and GetAlpha hand out the shared buffers; writing one pixel through SetRGB
    // gives this image its own copy first, so images sharing the data keep their pixels.
    image.SetRGB(static_cast<int>(first % width), static_cast<int>(first / width), level, level, level);

    unsigned char* rgb = image.GetData();
    unsigned char* a = image.GetAlpha();
    for (size_t i = first; i < count; ++i) {
        if (a[i] != wxIMAGE_ALPHA_OPAQUE) {
            a[i] = wxIMAGE_ALPHA_OPAQUE;
            rgb[3 * i] = level;
            rgb[3 * i + 1] = level;
            rgb[3 * i + 2] = level;
        }
    }
}

wxImage PrepareWorkingImage(const wxImage& source, bool border, bool blur)
{
    wxImage working = source;
    if (!working.IsOk())
        return working;
    if (border)
        working = AddWhiteBorder(working);
    if (blur)
        BlurImageInPlace(working);
    return working;
}

WorkingPicture ChooseWorkingPicture(const wxImage& source, bool border, bool blur)
{
    if (border && !blur)
        return {source, kBorderWidth};
    return {PrepareWorkingImage(source, border, blur), 0};
}

namespace {
// The quick test's decision after one more pixel, or -1 while it is still open.
int ClassifyDecision(int dark, int white, int limit)
{
    if (dark > limit)
        return kCellSolid;
    if (white > limit)
        return kCellBlank;
    if (dark > kMixedMinimum && white > kMixedMinimum)
        return kCellMixed;
    return -1;
}
} // namespace

int ClassifyCellPixels(const unsigned char* topLeft, size_t stride, int width, int height)
{
    if (height <= 0)
        return kCellMixed;
    const int limit = width * height - kClassifySlack;
    int dark = 0;
    int white = 0;
    const unsigned char* row = topLeft;
    for (int y = 0; y < height; ++y, row += stride) {
        // The three conditions only ever become true as the counts grow, so if none holds
        // at the end of a row, none held at any pixel of it: count the row at once and go
        // pixel by pixel only through the row in which the decision falls.
        int rowWhite = 0;
        for (int x = 0; x < width; ++x)
            rowWhite += row[3 * x] == 255 ? 1 : 0;
        if (ClassifyDecision(dark + width - rowWhite, white + rowWhite, limit) < 0) {
            dark += width - rowWhite;
            white += rowWhite;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            if (row[3 * x] == 255)
                ++white;
            else
                ++dark;
            const int decision = ClassifyDecision(dark, white, limit);
            if (decision >= 0)
                return decision;
        }
    }
    return kCellMixed;
}
