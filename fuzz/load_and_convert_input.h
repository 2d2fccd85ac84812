// The input layout of the load-and-convert fuzz target, shared by the target and by the
// engine test that replays the kept crash inputs:
//   byte 0  flags: 1 border, 2 blur, 4 speed mode, 8 block mode, 16 split lines,
//           32 preview, 64 split maximum from byte 5 alone (0..255)
//   byte 1  width slider 90 + b % 91       byte 2  height slider 90 + b % 91
//   byte 3  tint slider 25 + b % 11 (threshold |tint - 55|, as the window sets it)
//   byte 4  fill character: '.', no-break space, '-' or ',' by b % 4
//   bytes 5-7  split maximum, little-endian
//   the rest: the picture, loaded with at most kFuzzMaxPixels pixels
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>

#include <wx/string.h>

#include "engine/conversion_run.h"
#include "engine/conversion_settings.h"
#include "engine/live_settings.h"
#include "engine/picture_loading.h"
#include "engine/run_settings.h"

constexpr size_t kFuzzSettingsBytes = 8;
constexpr int64_t kFuzzMaxPixels = 4000000;

// A host with fixed settings that hands every shown document to `show`.
class FixedConversionHost : public ConversionHost {
public:
    FixedLiveSettings fixed;
    std::function<void(const wxString&)> show;
    int shownCount = 0;

    bool SpeedMode() const override { return fixed.SpeedMode(); }
    bool ShowPreview() const override { return fixed.ShowPreview(); }
    bool BlockMode() const override { return fixed.BlockMode(); }
    bool SplitLines() const override { return fixed.SplitLines(); }
    long SplitMaximum() const override { return fixed.SplitMaximum(); }
    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        fixed.ReportLineTooLong(message, caption);
    }
    void ShowDocument(const wxString& body) override
    {
        ++shownCount;
        if (show)
            show(body);
    }
};

// A position of `range` picked by one input byte.
inline int PositionIn(const SettingRange& range, uint8_t byte)
{
    return static_cast<int>(range.minimum + byte % (range.maximum - range.minimum + 1));
}

struct LoadAndConvertOutcome {
    bool tooShort = false;     // fewer than kFuzzSettingsBytes bytes: nothing was done
    PictureLoadResult loaded;  // the load result
    bool converted = false;    // the picture loaded and RunConversion returned
    int shownCount = 0;        // documents the conversion showed
};

// Loads the picture part of `data` and, when it loads, converts it with the settings of
// the first bytes. `show` receives every document body the conversion shows.
inline LoadAndConvertOutcome RunLoadAndConvert(const uint8_t* data, size_t size,
                                               const std::function<void(const wxString&)>& show = nullptr)
{
    LoadAndConvertOutcome outcome;
    if (size < kFuzzSettingsBytes) {
        outcome.tooShort = true;
        return outcome;
    }
    const uint8_t flags = data[0];
    PictureLimits limits;
    limits.maxPixels = kFuzzMaxPixels;
    outcome.loaded = LoadPictureFromMemory(data + kFuzzSettingsBytes, size - kFuzzSettingsBytes, "fuzz input", limits);
    if (!outcome.loaded.IsOk())
        return outcome;

    ResetConversionSettings();
    conversionSettings.fillChar = kFillChoices[data[4] % std::size(kFillChoices)].character;
    conversionSettings.tintThreshold = TintThresholdForPosition(PositionIn(kTintRange, data[3]));

    FixedConversionHost host;
    host.show = show;
    host.fixed.speedMode = (flags & 4) != 0;
    host.fixed.blockMode = (flags & 8) != 0;
    host.fixed.splitLines = (flags & 16) != 0;
    host.fixed.showPreview = (flags & 32) != 0;
    host.fixed.splitMaximum = (flags & 64) ? data[5] : static_cast<long>(data[5] | (data[6] << 8) | (data[7] << 16));

    ConversionOptions options;
    options.border = (flags & 1) != 0;
    options.blur = (flags & 2) != 0;
    options.widthSlider = PositionIn(kGridRange, data[1]);
    options.heightSlider = PositionIn(kGridRange, data[2]);
    RunConversion(outcome.loaded.image, options, host);
    outcome.converted = true;
    outcome.shownCount = host.shownCount;
    return outcome;
}
