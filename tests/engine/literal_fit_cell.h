// A slow, word-for-word reading of cell fitting, kept as the reference that the fast
// path is checked against (and measured against in the benchmark).
//
// Every call builds its list of entry strings, walks 22 entries in the first pass and all
// 42 in the second, reads each footprint from its text with an accumulator and
// wxString::ToDouble, and reads each tested pixel with GetRed, GetGreen and GetBlue,
// stopping at the first value 255. It shares nothing with the fast path but the table
// text and the two list functions.
#pragma once

#include <wx/arrstr.h>
#include <wx/crt.h>
#include <wx/image.h>
#include <wx/string.h>

#include "engine/footprint_table.h"
#include "support/reference_state.h"

inline wxString LiteralFitCell(wxImage cell)
{
    wxString result(wxUniChar(referenceState.fillChar), 1);
    // The side of the empty image is 0 (asked of an invalid image, the library complains).
    const int width = cell.IsOk() ? cell.GetWidth() : 0;
    const int height = cell.IsOk() ? cell.GetHeight() : 0;
    wxArrayString entries;
    int pass = 0;
    do {
        if (pass == 0) {
            AppendMainFootprintList(entries);
        } else if (pass == 1) {
            AppendSecondPassFootprintList(entries);
        }
        for (size_t index = 0; index < entries.GetCount(); ++index) {
            const wxString entry = entries[index];
            int hits = 0;
            wxString accumulator;
            double column = 0.0;
            double row = 0.0;
            for (size_t i = 3; i < entry.length(); ++i) {
                const wxUniChar c = entry[i];
                if (wxIsalnum(c)) {
                    accumulator += c;
                } else if (c == wxT('-')) {
                    accumulator.ToDouble(&column);
                    accumulator.clear();
                } else if (c == wxT(':')) {
                    accumulator.ToDouble(&row);
                    row -= 68.0;
                    if (column > 0 && row > 0 && column < width && row < height) {
                        const int x = static_cast<int>(column);
                        const int y = static_cast<int>(row);
                        if (cell.GetRed(x, y) != 255 && cell.GetGreen(x, y) != 255
                            && cell.GetBlue(x, y) != 255) {
                            ++hits;
                        }
                    }
                    accumulator.clear();
                } else if (c == wxT(',')) {
                    accumulator.clear();
                }
            }
            if (hits > referenceState.tintThreshold) {
                result += entry[1];
            }
        }
        ++pass;
        if (referenceState.cancelRequested) {
            break;
        }
    } while (pass < 2);
    referenceState.markCount += static_cast<double>(result.length() - 1);
    return result;
}
