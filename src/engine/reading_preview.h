// The picture as a reading of it sees it, for showing beside the art.
#pragma once

#include <wx/image.h>

#include "engine/run_settings.h"

// Photo: the darkness it aims at, as greys (white where it aims at no ink); Black and
// white: the picture split into black and white; as drawn: the picture itself. Transparent
// parts come out white and the result has no alpha. The picture's tones are adjusted
// first, as a run adjusts them. `picture` is usually a copy scaled to the view; the
// automatic threshold and the ends of auto levels are then taken from that copy. The result
// is the whole picture turned and mirrored by settings.frame; its crop, in the pixels of
// `picture`, is left to the caller to show, but the automatic threshold is taken from the
// cropped part.
wxImage ReadingPreview(const wxImage& picture, const PictureSettings& settings);

// The threshold that Black and white picks by itself for `picture` with `adjustments`, in
// percent.
int AutomaticThresholdPercent(const wxImage& picture, const PictureAdjustments& adjustments = {});
