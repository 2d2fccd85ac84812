// The widest art whose every line fits a paste target.
#pragma once

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/run_settings.h"

// The most characters a row can have (the Columns setting) for every line of the art of
// `picture` to fit `settings.target`, found by converting the picture at candidate column
// counts: the answer is always one that was converted and fitted. 0 when not even one
// column fits. The other settings are kept.
int LargestFittingColumns(const wxImage& picture, const RunSettings& settings, int workerThreads);
// The same, carried out as `control` says; -1 when its stop flag ended the search.
int LargestFittingColumns(const wxImage& picture, const RunSettings& settings, const RunControl& control);
