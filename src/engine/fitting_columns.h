// The widest art whose every line fits a paste target.
#pragma once

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/run_settings.h"

// How wide a chat's message column is, in pixels: the art suggested for a chat fits it.
constexpr int kChatMessageWidth = 500;

// The most characters of `fill` a line can have to fit the message column of `target`'s
// place without wrapping; 0 for a place whose font is not known (no such limit).
int MessageWidthColumns(const PasteTarget& target, wchar_t fill);

// The most characters a row can have (the Columns setting) for every line of the art of
// `picture` to fit `settings.target` (and, for a chat, its message column), found by converting the picture at candidate column
// counts: the answer is always one that was converted and fitted. 0 when not even one
// column fits. The other settings are kept.
int LargestFittingColumns(const wxImage& picture, const RunSettings& settings, int workerThreads);
// The same, carried out as `control` says; -1 when its stop flag ended the search.
int LargestFittingColumns(const wxImage& picture, const RunSettings& settings, const RunControl& control);
