/*
 * Recognises IFF files ("FORM", then "ILBM" at byte 8) only so they can be refused; nothing reads
 * or decodes them.
 */
#include "picture/formats/iff_format.h"

namespace {

bool RecogniseIff(ByteReader& r) { return r.StartsWith("FORM", 4) && r.StartsWith("ILBM", 4, 8); }

} // namespace

extern const PictureFormatEntry kIffFormat = {
    PictureFormat::Iff, "IFF", "an", FormatUse::RefusedWhenRecognised, PictureFileNames(),
    RecogniseIff, nullptr, nullptr, nullptr,
};
