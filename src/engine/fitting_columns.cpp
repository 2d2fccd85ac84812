#include "engine/fitting_columns.h"

#include <algorithm>
#include <iterator>

#include "engine/grid_size.h"
#include "engine/picture_frame.h"

int MessageWidthColumns(const PasteTarget& target, wchar_t fill)
{
    if (target.profile == FontProfileId::Document)
        return 0;
    const MeasuredFontProfile& profile = MeasuredProfile(target.profile);
    int fillIndex = 0;
    for (int i = 0; i < static_cast<int>(std::size(kFillChoices)); ++i) {
        if (kFillChoices[i].character == fill)
            fillIndex = i;
    }
    return std::max(1, static_cast<int>(kChatMessageWidth / profile.advance[fillIndex]));
}

namespace {

// Converts at `columns` and tells whether every line fits; a stopped conversion tells
// nothing, and `stopped` is set instead.
bool EveryLineFits(const wxImage& picture, RunSettings settings, int columns, const RunControl& control,
                   bool& stopped)
{
    settings.columns = columns;
    settings.showPreview = false;
    RunObserver quiet;
    const ConversionResult result = ConvertPicture(picture, settings, control, quiet);
    if (control.stop && control.stop->load()) {
        stopped = true;
        return false;
    }
    return result.boxes.overLongLine < 0;
}

} // namespace

int LargestFittingColumns(const wxImage& picture, const RunSettings& settings, int workerThreads)
{
    RunControl control;
    control.workerThreads = workerThreads;
    return LargestFittingColumns(picture, settings, control);
}

int LargestFittingColumns(const wxImage& whole, const RunSettings& wholeSettings, const RunControl& control)
{
    if (!whole.IsOk())
        return 0;
    // Framed once for all the candidate runs.
    const wxImage picture = FramedPicture(whole, wholeSettings.frame);
    RunSettings settings = wholeSettings;
    settings.frame = PictureFrame();
    bool stopped = false;
    const auto fits = [&](int columns) { return EveryLineFits(picture, settings, columns, control, stopped); };
    int widest = settings.columns != kNoSize ? settings.columns
                                             : GridSizeOf(picture.GetWidth(), picture.GetHeight(), settings).columns;
    if (const int message = MessageWidthColumns(settings.target, settings.fillChar))
        widest = std::min(widest, message);
    if (!fits(1))
        return stopped ? -1 : 0;
    // Lines get longer with more columns, nearly always: `fitting` always fitted, `tooWide`
    // did not (or is past the widest grid).
    int fitting = 1;
    int tooWide = widest + 1;
    while (tooWide - fitting > 1) {
        const int middle = fitting + (tooWide - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else if (stopped)
            return -1;
        else
            tooWide = middle;
    }
    // A scaled picture can make one more column fit where one fewer did not: go on while
    // the next count fits, so that the answer is followed by one that does not.
    while (fitting < widest && fits(fitting + 1))
        ++fitting;
    return stopped ? -1 : fitting;
}
