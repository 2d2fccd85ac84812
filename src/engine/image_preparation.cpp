#include "engine/image_preparation.h"

#include <cstdlib>

namespace {

constexpr int kCellSize = 20;
constexpr int kBorderWidth = 10;   // white columns on each side
constexpr int kBorderHeight = 10;  // white rows at the bottom only
constexpr int kBlurRadius = 5;
// A cell is blank or solid once more than (its area - this) pixels are white or dark.
constexpr int kClassifySlack = 50;
// A cell is mixed once it has more than this many white and dark pixels each.
constexpr int kMixedMinimum = 5;

bool CellFits(const wxImage& working, int x, int y)
{
    if (!working.IsOk() || x < 0 || y < 0)
        return false;
    return x + kCellSize <= working.GetWidth() && y + kCellSize <= working.GetHeight();
}

} // namespace

CellSteps ComputeCellSteps(int widthSliderValue, int heightSliderValue)
{
    const int kWidth = std::abs(180 - widthSliderValue) / 10;
    const int kHeight = std::abs(180 - heightSliderValue) / 10;
    CellSteps steps;
    steps.horizontal = kWidth + 6;
    steps.vertical = static_cast<int>(kHeight * 3.5 + 20);
    return steps;
}

wxImage AddWhiteBorder(const wxImage& image)
{
    if (!image.IsOk())
        return image;
    // wxImage::Size fills the new canvas with the colour given, pastes the picture with
    // its alpha values and gives the rest of a new alpha channel the value 255.
    return image.Size(wxSize(image.GetWidth() + 2 * kBorderWidth, image.GetHeight() + kBorderHeight),
                      wxPoint(kBorderWidth, 0), 255, 255, 255);
}

wxImage BlurWorkingImage(const wxImage& image)
{
    if (!image.IsOk())
        return image;
    return image.Blur(kBlurRadius);
}

void FlattenTransparency(wxImage& image)
{
    if (!image.IsOk() || !image.HasAlpha())
        return;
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
    image.SetRGB(static_cast<int>(first % width), static_cast<int>(first / width), 255, 255, 255);

    unsigned char* rgb = image.GetData();
    unsigned char* a = image.GetAlpha();
    for (size_t i = first; i < count; ++i) {
        if (a[i] != wxIMAGE_ALPHA_OPAQUE) {
            a[i] = wxIMAGE_ALPHA_OPAQUE;
            rgb[3 * i] = 255;
            rgb[3 * i + 1] = 255;
            rgb[3 * i + 2] = 255;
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
        working = BlurWorkingImage(working);
    return working;
}

wxImage CutCell(const wxImage& working, int x, int y)
{
    if (!CellFits(working, x, y))
        return wxImage();
    return working.GetSubImage(wxRect(x, y, kCellSize, kCellSize));
}

int ClassifyCell(wxImage cell)
{
    if (!cell.IsOk())
        return kCellMixed;
    const int width = cell.GetWidth();
    return ClassifyCellPixels(cell.GetData(), static_cast<size_t>(width) * 3, width, cell.GetHeight());
}

int ClassifyCellPixels(const unsigned char* topLeft, size_t stride, int width, int height)
{
    if (height <= 0)
        return kCellMixed;
    const int limit = width * height - kClassifySlack;
    int dark = 0;
    int white = 0;
    const unsigned char* row = topLeft;
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x < width; ++x) {
            if (row[3 * x] == 255)
                ++white;
            else
                ++dark;
            if (dark > limit)
                return kCellSolid;
            if (white > limit)
                return kCellBlank;
            if (dark > kMixedMinimum && white > kMixedMinimum)
                return kCellMixed;
        }
    }
    return kCellMixed;
}

int ClassifyCellAt(const wxImage& working, int x, int y)
{
    if (!CellFits(working, x, y))
        return kCellMixed;
    const size_t stride = static_cast<size_t>(working.GetWidth()) * 3;
    const unsigned char* topLeft = working.GetData() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
    return ClassifyCellPixels(topLeft, stride, kCellSize, kCellSize);
}
