// GIF pictures: the first frame. The header reader finds that frame and hands the decoder
// the file rebuilt around it alone, marked as a single-picture GIF87a, so that the decoder
// neither decodes nor allocates the other frames, with its data ended by a terminator where
// the file is cut short inside it; giflib then decodes it (gif_frame.h).
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kGifFormat;
