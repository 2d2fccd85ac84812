/*
 * Recognises a RIFF file whose form type at offset 8 is ACON. It has no reader or decoder, so it
 * is only refused.
 */
#include "picture/formats/ani_format.h"

namespace {

bool RecogniseAni(ByteReader& r) { return r.StartsWith("RIFF", 4) && r.StartsWith("ACON", 4, 8); }

} // namespace

extern const PictureFormatEntry kAniFormat = {
    PictureFormat::Ani, "ANI", "an", FormatUse::RefusedWhenRecognised, PictureFileNames(),
    RecogniseAni, nullptr, nullptr, nullptr,
};
