// The input layout of the load-and-convert fuzz target, shared by the target and by the
// engine test that replays the kept crash inputs:
//   byte 0  flags: 1 border, 2 blur, 4 speed mode, 8 block mode, 16 split lines,
//           32 preview, 64 split maximum from byte 5 alone (0..255), 128 two worker
//           threads, converting the rows of a JPEG while they are decoded
//   byte 1  width slider, byte 2 height slider, byte 3 tint slider: the position
//           minimum + b % (size of the range); the tint gives the threshold as the window
//           does
//   byte 4  bits 0-3 the fill choice (b & 15) % (number of choices); bits 4-5 the reading:
//           as drawn, Photo, Black and white at the automatic threshold, Black and white
//           at 50 %; bit 6 invert (Photo and Black and white); bit 7 columns from byte 1
//           (1..256) in place of the picture's own size
//   bytes 5-7  split maximum, little-endian
//   the rest: the picture, opened through the entry point with at most kFuzzMaxPixels
//           pixels (an eighth of that as a photo), and converted when its scaled size
//           keeps within the same count
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <wx/string.h>

#include "engine/convert_picture.h"
#include "engine/grid_size.h"
#include "picture/picture_input.h"
#include "engine/run_settings.h"

constexpr size_t kFuzzSettingsBytes = 8;
constexpr int64_t kFuzzMaxPixels = 4000000;

// Hands every shown document to `show` and counts them.
class ShownDocuments : public RunObserver {
public:
    std::function<void(const wxString&)> show;
    int count = 0;

    void ShowDocument(const wxString& body) override
    {
        ++count;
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
    bool tooCostly = false;    // the picture loaded, but its scaled size was too large to convert
    bool sizeRefused = false;  // the picture loaded, and the engine refused its scaled size
    bool converted = false;    // the picture loaded and was converted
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
    const int reading = (data[4] >> 4) & 3;
    PictureLimits limits;
    // Photo costs more a pixel: its pictures are kept smaller, so that every run stays
    // short under the sanitizers.
    limits.maxPixels = reading == 1 ? kFuzzMaxPixels / 8 : kFuzzMaxPixels;
    PictureOpening opening = OpenPictureBytes(
        std::string(reinterpret_cast<const char*>(data) + kFuzzSettingsBytes, size - kFuzzSettingsBytes),
        "fuzz input", limits);
    if (!opening.picture) {
        outcome.loaded = FinishOpening(opening);
        return outcome;
    }

    RunSettings settings;
    settings.fillChar = kFillChoices[(data[4] & 15) % std::size(kFillChoices)].character;
    settings.reading = reading == 0   ? PictureReading::AsDrawn
                       : reading == 1 ? PictureReading::Photo
                                      : PictureReading::BlackAndWhite;
    if (reading == 3)
        settings.threshold = 50;
    settings.invert = reading != 0 && (data[4] & 64) != 0;
    if (data[4] & 128)
        settings.columns = 1 + data[1];
    settings.tintThreshold = TintThresholdForPosition(PositionIn(kTintRange, data[3]));
    settings.border = (flags & 1) != 0;
    settings.blur = (flags & 2) != 0;
    settings.speedMode = (flags & 4) != 0;
    settings.blockMode = (flags & 8) != 0;
    settings.splitLines = (flags & 16) != 0;
    settings.showPreview = (flags & 32) != 0;
    settings.splitMaximum = (flags & 64) ? data[5] : static_cast<long>(data[5] | (data[6] << 8) | (data[7] << 16));
    settings.gridWidth = PositionIn(kGridRange, data[1]);
    settings.gridHeight = PositionIn(kGridRange, data[2]);

    ArrivingPicture& picture = *opening.picture;
    // A size in columns can scale a small picture up to hundreds of megapixels; sizes past
    // what the engine takes are still handed to it, to be refused there.
    const wxSize scaled = ScaledPictureSize(picture.Image().GetWidth(), picture.Image().GetHeight(), settings);
    const int64_t scaledPixels = static_cast<int64_t>(scaled.GetWidth()) * scaled.GetHeight();
    if (scaledPixels > limits.maxPixels && scaledPixels <= kMaxScaledPixels) {
        picture.Decode();
        outcome.loaded = FinishOpening(opening);
        outcome.tooCostly = true;
        return outcome;
    }

    ShownDocuments shown;
    shown.show = show;
    const bool alongside = (flags & 128) != 0;
    ConversionResult result;
    if (alongside) {
        // Decoded on a thread of its own while the rows already decoded are converted.
        std::thread decoding([&picture] { picture.Decode(); });
        result = ConvertPicture(picture.Image(), settings, 2, shown, picture.Feed());
        decoding.join();
    } else {
        picture.Decode();
        result = ConvertPicture(picture.Image(), settings, 1, shown);
    }
    // A JPEG whose decoding failed half-way ends the conversion early and is a failed load.
    outcome.loaded = FinishOpening(opening);
    outcome.sizeRefused = !result.sizeProblem.empty();
    outcome.converted = outcome.loaded.IsOk() && !outcome.sizeRefused;
    outcome.shownCount = shown.count;
    return outcome;
}
