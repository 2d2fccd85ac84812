/*
 * Builds the preview of how a run reads a picture and gives the automatic threshold in percent.
 * The picture's tones are adjusted, then it is turned and mirrored by the frame but not cropped.
 * It is then flattened over its ground and rewritten in place as Photo greys or as Black and white
 * pixels. Opaque and Adjusted are the steps shared by both entry points.
 */
#include "engine/reading_preview.h"

#include <algorithm>
#include <cmath>

#include "engine/image_preparation.h"
#include "engine/picture_adjustments.h"
#include "engine/picture_frame.h"
#include "engine/tone.h"

namespace {

// Copies the picture and turns a mask into alpha so that FlattenTransparency sees it, then drops
// the alpha so the result is plain RGB.
wxImage Opaque(const wxImage& picture, TransparentGround ground)
{
    wxImage copy = picture.Copy();
    if (copy.HasMask())
        copy.InitAlpha();
    FlattenTransparency(copy, ground);
    if (copy.HasAlpha())
        copy.ClearAlpha();
    return copy;
}

// `picture` with its tones adjusted as a run adjusts them (itself when nothing is set).
wxImage Adjusted(const wxImage& picture, const PictureAdjustments& adjustments)
{
    if (!picture.IsOk() || !adjustments.IsSet())
        return picture;
    wxImage copy = picture; // copied by AdjustPicture before it is written
    AdjustPicture(copy, adjustments);
    return copy;
}

} // namespace

wxImage ReadingPreview(const wxImage& whole, const PictureSettings& settings)
{
    PictureFrame turns = settings.frame;
    // The crop is cleared so the whole picture is turned and mirrored; showing the crop is left to
    // the caller.
    turns.crop = wxRect();
    const wxImage adjusted = Adjusted(whole, settings.adjustments);
    const wxImage picture = FramedPicture(adjusted, turns);
    if (!picture.IsOk() || settings.reading == PictureReading::AsDrawn)
        return picture;
    wxImage preview = Opaque(picture, settings.ground);
    unsigned char* rgb = preview.GetData();
    // One entry per pixel; rgb steps three bytes at a time over the packed RGB data.
    const size_t count = static_cast<size_t>(preview.GetWidth()) * static_cast<size_t>(preview.GetHeight());
    if (settings.reading == PictureReading::Photo) {
        const DarknessTable darkness(settings.invert);
        for (size_t i = 0; i < count; ++i, rgb += 3) {
            const float dark = darkness(LuminanceThousandths(rgb));
            // Darkness 0 gives 255 (white) and 1 gives 0; 0.5 gives lround(127.5) = 128.
            rgb[0] = rgb[1] = rgb[2] = static_cast<unsigned char>(std::lround(255.0f * (1.0f - dark)));
        }
        return preview;
    }
    // The run takes the automatic threshold from the cropped part alone.
    const bool cropped = !settings.frame.crop.IsEmpty();
    const int32_t limit =
        settings.threshold != kAutomaticThreshold ? LuminanceLimitForPercent(settings.threshold)
        : cropped ? AutomaticLuminanceLimit(Opaque(FramedPicture(adjusted, settings.frame), settings.ground))
                  : AutomaticLuminanceLimit(preview);
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        // The comparison is flipped by invert, so an inverted reading turns the light pixels
        // black.
        const bool black = (LuminanceThousandths(rgb) < limit) != settings.invert;
        rgb[0] = rgb[1] = rgb[2] = black ? 0 : 255;
    }
    return preview;
}

int AutomaticThresholdPercent(const wxImage& original, const PictureAdjustments& adjustments)
{
    const wxImage picture = Adjusted(original, adjustments);
    // Transparency counts as white here, and 50 percent is returned when the picture cannot be
    // read.
    return picture.IsOk() ? PercentForLuminanceLimit(AutomaticLuminanceLimit(Opaque(picture, TransparentGround::White))) : 50;
}
