#include "engine/fitting_columns.h"

#include "engine/convert_picture.h"
#include "engine/grid_size.h"

namespace {

bool EveryLineFits(const wxImage& picture, RunSettings settings, int columns, int workerThreads)
{
    settings.columns = columns;
    settings.showPreview = false;
    RunObserver quiet;
    return ConvertPicture(picture, settings, workerThreads, quiet).boxes.overLongLine < 0;
}

} // namespace

int LargestFittingColumns(const wxImage& picture, const RunSettings& settings, int workerThreads)
{
    if (!picture.IsOk())
        return 0;
    const int widest = settings.columns != kNoSize
                           ? settings.columns
                           : GridSizeOf(picture.GetWidth(), picture.GetHeight(), settings).columns;
    if (!EveryLineFits(picture, settings, 1, workerThreads))
        return 0;
    // Lines get longer with more columns, nearly always: `fits` always fitted, `tooWide`
    // did not (or is past the widest grid).
    int fits = 1;
    int tooWide = widest + 1;
    while (tooWide - fits > 1) {
        const int middle = fits + (tooWide - fits) / 2;
        if (EveryLineFits(picture, settings, middle, workerThreads))
            fits = middle;
        else
            tooWide = middle;
    }
    // A scaled picture can make one more column fit where one fewer did not: go on while
    // the next count fits, so that the answer is followed by one that does not.
    while (fits < widest && EveryLineFits(picture, settings, fits + 1, workerThreads))
        ++fits;
    return fits;
}
