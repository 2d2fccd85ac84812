#include "picture/formats/xpm_format.h"

namespace {

bool RecogniseXpm(ByteReader& r) { return r.StartsWith("/* XPM */", 9); }

} // namespace

extern const PictureFormatEntry kXpmFormat = {
    PictureFormat::Xpm, "XPM", "an", FormatUse::RefusedWhenRecognised, PictureFileNames(),
    RecogniseXpm, nullptr, nullptr, nullptr,
};
