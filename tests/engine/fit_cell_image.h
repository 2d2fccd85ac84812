// The pixel kernel of cell fitting (FitCellPixels) applied to a cell image under the
// reference run state (support/reference_state.h), so that it can be set beside the
// literal reading, which takes the same arguments (and timed against it in the benchmark).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/cell_fitting.h"
#include "support/reference_state.h"

// The text of one cell image: referenceState.fillChar followed by its marks, fitted
// with referenceState.tintThreshold. The second pass is left out when
// referenceState.cancelRequested is set. Adds the number of marks to
// referenceState.markCount.
//
// A position is tested only if its column and row are greater than 0 and less than the
// image's width and height. Images of at least 20 x 20 are read in place from their
// top-left 20 x 20 corner, where all footprints lie. A smaller image is read from a white
// 20 x 20 cell with the image in its top-left corner: its missing pixels are white, and
// white pixels are never hits, so the same positions count. An invalid image has no hits
// at all.
inline wxString FitCell(wxImage cell)
{
    const int width = cell.IsOk() ? cell.GetWidth() : 0;
    const int height = cell.IsOk() ? cell.GetHeight() : 0;
    const unsigned char* topLeft = width > 0 ? cell.GetData() : nullptr;
    size_t stride = static_cast<size_t>(width) * 3;

    unsigned char padded[kCellSize * kCellSize * 3];
    if (width < kCellSize || height < kCellSize) {
        std::memset(padded, 255, sizeof padded);
        const size_t rowBytes = static_cast<size_t>(std::min(width, kCellSize)) * 3;
        for (int y = 0; y < std::min(height, kCellSize); ++y)
            std::memcpy(padded + static_cast<size_t>(y) * kCellSize * 3, topLeft + y * stride, rowBytes);
        topLeft = padded;
        stride = kCellSize * 3;
    }

    wchar_t text[kMaxCellTextLength];
    const size_t length = FitCellPixels(topLeft, stride, referenceState.fillChar,
                                        referenceState.tintThreshold,
                                        !referenceState.cancelRequested, text);
    referenceState.markCount += static_cast<double>(length - 1);
    return wxString(text, length);
}
