// ICO and CUR pictures (icons and cursors, which share their layout): the entry that the
// library's decoder picks (the widest, then the one of most colours, later entries winning
// ties), an embedded PNG or a bitmap (dib_header.h), decoded by the library's handlers.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kIcoFormat;
extern const PictureFormatEntry kCurFormat;
