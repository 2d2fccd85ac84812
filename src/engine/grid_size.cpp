#include "engine/grid_size.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <wx/intl.h>

#include "engine/image_preparation.h"

namespace {

// The white margin the border adds: left and right, and below.
constexpr int kBorderSides = 2 * kBorderWidth;
constexpr int kBorderBelow = kBorderHeight;

// Cells of `step` pixels that a run starting at 0 visits along `length` pixels (counted
// wide: a scaled length may be as long as an int holds, border not yet added).
int CellCount(int64_t length, int step)
{
    return length > 0 ? static_cast<int>((length + step - 1) / step) : 0;
}

} // namespace

GridSize GridSizeOf(int width, int height, const PictureSettings& settings)
{
    const CellSteps steps = CellStepsFor(settings);
    GridSize size;
    size.columns = CellCount(static_cast<int64_t>(width) + (settings.border ? kBorderSides : 0), steps.horizontal);
    size.rows = CellCount(static_cast<int64_t>(height) + (settings.border ? kBorderBelow : 0), steps.vertical);
    return size;
}

wxSize ScaledPictureSize(int width, int height, const PictureSettings& settings)
{
    if ((settings.columns == kNoSize && settings.rows == kNoSize) || width <= 0 || height <= 0)
        return wxSize(width, height);
    const CellSteps steps = CellStepsFor(settings);
    // The widest and highest pictures whose grids have the cells asked for.
    const double wide = settings.columns != kNoSize
                            ? settings.columns * steps.horizontal - (settings.border ? kBorderSides : 0)
                            : 0;
    const double high =
        settings.rows != kNoSize ? settings.rows * steps.vertical - (settings.border ? kBorderBelow : 0) : 0;
    double scale = 0;
    if (settings.columns != kNoSize)
        scale = wide / width;
    if (settings.rows != kNoSize)
        scale = settings.columns != kNoSize ? std::min(scale, high / height) : high / height;
    // Rounding down keeps the grid inside what was asked; the other side follows the aspect.
    // A side past what an int holds is kept at INT_MAX: ScaledSizeProblem refuses it.
    const auto side = [scale](int length) {
        const double scaled = std::floor(length * scale + 1e-9);
        return scaled >= static_cast<double>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(scaled));
    };
    return wxSize(side(width), side(height));
}

wxString ScaledSizeProblem(int width, int height, const PictureSettings& settings)
{
    const wxSize size = ScaledPictureSize(width, height, settings);
    if (static_cast<int64_t>(size.GetWidth()) * size.GetHeight() <= kMaxScaledPixels)
        return wxString();
    return wxString::Format(_("The size asked for would scale the picture to %d x %d pixels, and art can be made "
                              "from at most %d megapixels: ask for fewer columns or rows."),
                            size.GetWidth(), size.GetHeight(), static_cast<int>(kMaxScaledPixels / 1000000));
}

wxString FramedSizeProblem(const wxImage& picture, const PictureSettings& settings)
{
    const wxSize framed = FramedSize(picture.GetWidth(), picture.GetHeight(), settings.frame);
    return ScaledSizeProblem(framed.GetWidth(), framed.GetHeight(), settings);
}

wxImage ScaleForGrid(const wxImage& picture, const PictureSettings& settings)
{
    if (!picture.IsOk())
        return picture;
    const wxSize size = ScaledPictureSize(picture.GetWidth(), picture.GetHeight(), settings);
    if (size == picture.GetSize())
        return picture;
    return picture.Scale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_HIGH);
}
