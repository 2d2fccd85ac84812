// A slow, step-by-step reading of the conversion loop, kept as the reference that
// RunConversion is checked against.
//
// It works on wxImage values throughout: the working image is prepared and flattened,
// every cell is cut out with CutCell, classified pixel by pixel with ClassifyCell (both
// in literal_cell.h) and fitted with FitCell (fit_cell_image.h); the top-row test reads
// the cut cell with GetRed; the text of a solid cell is fitted from an all-black 20 x 20
// image. Rows are closed with RowStart and RowEnd, and the lines are regrouped with
// SplitIntoBoxes.
//
// It lets the host hear of every cell (OnTick, before the cell is written, after it is
// cut: the point at which the window lets events run) and, with the preview on, shows the
// document after every cell; so it matches RunConversion with both intervals at zero.
// Its counters are not meaningful: the progress it reports carries the counts as NaN.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/conversion_run.h"
#include "engine/fit_cell_image.h"
#include "engine/image_preparation.h"
#include "engine/line_assembly.h"
#include "engine/literal_cell.h"
#include "support/reference_state.h"

inline void LiteralConversion(const wxImage& source, const ConversionOptions& options, ConversionHost& host)
{
    RunState& s = referenceState;
    s.cancelRequested = false;
    s.markCount = 0;
    s.charCount = 0;
    s.solidCellCacheStale = true;
    s.outputText.clear();
    wxString solidText;
    const wxString suffix = wxString(wxT("\u033F")) + wxT("\u0308") + wxT("\u033F");

    if (!source.IsOk()) {
        host.ShowDocument(s.outputText);
        return;
    }
    wxImage working = PrepareWorkingImage(source, options.border, options.blur);
    const int width = working.GetWidth();
    const int height = working.GetHeight();
    const int64_t total = static_cast<int64_t>(width) * height;
    host.OnRunStarted(total);
    const CellSteps steps = ComputeCellSteps(options.gridWidth, options.gridHeight);
    int64_t progress = 0;
    FlattenTransparency(working);

    for (int y = 0; y < height; y += steps.vertical) {
        const size_t rowStart = RowStart(referenceState);
        for (int x = 0; x < width; x += steps.horizontal) {
            progress += static_cast<int64_t>(steps.horizontal) * steps.vertical;
            wxImage cell = CutCell(working, x, y);

            ConversionProgress tick;
            tick.progress = progress;
            tick.total = total;
            tick.percent = progress * 100 / total;
            tick.markCount = std::numeric_limits<double>::quiet_NaN();
            tick.charCount = std::numeric_limits<double>::quiet_NaN();
            host.OnTick(tick);

            bool written = false;
            if (host.SpeedMode()) {
                const int kind = ClassifyCell(cell);
                if (kind == 1) {
                    s.outputText += wxUniChar(s.fillChar);
                    written = true;
                } else if (kind == 2) {
                    if (s.solidCellCacheStale) {
                        s.solidCellCacheStale = false;
                        wxImage black(20, 20, false);
                        black.SetRGB(wxRect(0, 0, 20, 20), 0, 0, 0);
                        solidText = FitCell(black) + suffix;
                    }
                    s.outputText += solidText;
                    written = true;
                }
            }
            if (!written) {
                wxString text = FitCell(cell);
                const int cellWidth = cell.IsOk() ? cell.GetWidth() : 0;
                int darkTop = 0;
                for (int i = 0; i < cellWidth; ++i) {
                    if (cell.GetRed(i, 0) < 255)
                        ++darkTop;
                }
                if (darkTop > cellWidth / 2.3)
                    text += suffix;
                s.outputText += text;
            }

            if (host.ShowPreview())
                host.ShowDocument(s.outputText);
            if (s.cancelRequested)
                break;
        }
        RowEnd(rowStart, host, referenceState);
        if (s.cancelRequested)
            break;
    }

    if (host.SplitLines() && !s.cancelRequested)
        SplitIntoBoxes(host.SplitMaximum(), referenceState);
    host.ShowDocument(s.outputText);
}
