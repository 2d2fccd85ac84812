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

int64_t ScaledRunMemory(int width, int height, const PictureSettings& settings)
{
    const wxSize scaled = ScaledPictureSize(width, height, settings);
    if (scaled == wxSize(width, height))
        return 0;
    // Measured: a scaled run holds about 4 bytes a pixel of an opaque picture (the scaled
    // picture and the reading's own), a blur about 5 more; a cell's text, as the run writes
    // it and as it is handed on, takes some 100 bytes at the most detail.
    constexpr int64_t kBytesPerPixel = 5;
    constexpr int64_t kBlurBytesPerPixel = 6;
    constexpr int64_t kBytesPerCell = 128;
    constexpr int64_t kRunBaseBytes = int64_t{32} << 20;
    const int64_t pixels = static_cast<int64_t>(scaled.GetWidth()) * scaled.GetHeight();
    const GridSize grid = GridSizeOf(scaled.GetWidth(), scaled.GetHeight(), settings);
    return kRunBaseBytes + static_cast<int64_t>(width) * height * 4 +
           pixels * (kBytesPerPixel + (settings.blur ? kBlurBytesPerPixel : 0)) +
           static_cast<int64_t>(grid.columns) * grid.rows * kBytesPerCell;
}

namespace {

bool ScalesWithinLimits(int width, int height, const PictureSettings& settings)
{
    const wxSize size = ScaledPictureSize(width, height, settings);
    return static_cast<int64_t>(size.GetWidth()) * size.GetHeight() <= kMaxScaledPixels &&
           ScaledRunMemory(width, height, settings) <= kScaledRunMemoryBudget;
}

// The largest value of `size` (columns or rows, 1 up to its value in `settings`) with which
// the picture scales within the limits; 0 when not even 1 does. The memory a run takes grows
// with either, so the search halves.
int LargestFitting(int width, int height, PictureSettings settings, int PictureSettings::*size)
{
    int fits = 0;
    int over = settings.*size;
    while (over - fits > 1) {
        const int middle = fits + (over - fits) / 2;
        settings.*size = middle;
        (ScalesWithinLimits(width, height, settings) ? fits : over) = middle;
    }
    return fits;
}

} // namespace

wxString ScaledSizeProblem(int width, int height, const PictureSettings& settings)
{
    if (ScalesWithinLimits(width, height, settings))
        return wxString();
    const wxSize size = ScaledPictureSize(width, height, settings);
    const int64_t pixels = static_cast<int64_t>(size.GetWidth()) * size.GetHeight();
    wxString problem =
        pixels > kMaxScaledPixels
            ? wxString::Format(_("The size asked for would scale the picture to %d x %d pixels, and art can be made "
                                 "from at most %d megapixels"),
                               size.GetWidth(), size.GetHeight(), static_cast<int>(kMaxScaledPixels / 1000000))
            : wxString::Format(_("The size asked for would scale the picture to %d x %d pixels, and the art would "
                                 "take about %d MB of memory, more than the %d MB a conversion may take"),
                               size.GetWidth(), size.GetHeight(),
                               static_cast<int>(ScaledRunMemory(width, height, settings) >> 20),
                               static_cast<int>(kScaledRunMemoryBudget >> 20));
    const int columns = settings.columns != kNoSize ? LargestFitting(width, height, settings, &PictureSettings::columns) : 0;
    const int rows = columns == 0 && settings.rows != kNoSize
                         ? LargestFitting(width, height, settings, &PictureSettings::rows)
                         : 0;
    if (columns > 0)
        problem += wxString::Format(_(": at most %d columns fit."), columns);
    else if (rows > 0)
        problem += wxString::Format(_(": at most %d rows fit."), rows);
    else
        problem += _(": ask for fewer columns or rows.");
    return problem;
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
