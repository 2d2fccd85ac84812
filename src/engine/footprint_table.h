// The fixed table of combining marks and the pixels each one paints.
//
// Every entry is one constant wide string: ".", the mark, ",", then the footprint list,
// a ","-separated sequence of pixel triples "column-row:grey". Columns are cell columns;
// rows are raster rows of the glyph, where row 68 is the cell's top row. The grey level
// is the darkness of the glyph there and is never used by fitting.
//
// The text is the only source of the footprints. The compact masks that fitting uses
// are read from it once, with the same reader, the first time they are asked for.
#pragma once

#include <wx/arrstr.h>
#include <wx/crt.h>
#include <wx/string.h>

#include <cstdint>
#include <utility>
#include <vector>

constexpr int kFootprintCount = 22;
// The second pass tests entries 1 to 20 of the main list again.
constexpr int kSecondPassCount = 20;
// Raster row of the cell's top row.
constexpr double kFootprintRowOffset = 68.0;

// The entries in list order, index 0 to 21.
extern const wchar_t* const kGlyphFootprints[kFootprintCount];

// Entry `index` (0-based) of the main list.
const wchar_t* GlyphFootprint(int index);

// The combining mark of entry `index` (character 1 of the entry string).
wchar_t GlyphFootprintMark(int index);
// The index of the entry whose mark is `mark`; -1 for a character that is no mark of the list.
int GlyphFootprintIndex(wchar_t mark);

// Adds the 22 entries of the main list, one Add each, in list order.
void AppendMainFootprintList(wxArrayString& list);
// Adds the first 20 entries of the main list, one Add each, in list order.
void AppendSecondPassFootprintList(wxArrayString& list);

// Reads the footprint list of an entry string and hands each pixel position to
// `consumer(column, row)` in text order, with the row already reduced by the row offset.
//
// The walk starts at character 3. Letters and digits go to an accumulator; "-" turns the
// accumulator into the column, ":" turns it into the row and yields the position, ","
// drops it (it holds a grey level then). Any other character is skipped, and whatever is
// left at the end (the last grey level) is dropped too.
template <class Consumer>
void ReadFootprint(const wxString& entry, Consumer&& consumer)
{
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
            row -= kFootprintRowOffset;
            consumer(column, row);
            accumulator.clear();
        } else if (c == wxT(',')) {
            accumulator.clear();
        }
    }
}

// One pixel triple of an entry: the cell column, the cell row (the raster row less the row
// offset) and the grey level (0 full ink, 254 faintest).
struct FootprintPixel {
    int column;
    int row;
    int grey;
};

// Every triple of an entry string, grey levels included, in text order.
std::vector<FootprintPixel> ReadFootprintPixels(const wchar_t* entry);

// Side of the square cell that the masks below cover.
constexpr int kFootprintMaskSide = 20;
// Bit (row * side + column) of a mask stands for that cell position.
constexpr int kFootprintMaskWords = (kFootprintMaskSide * kFootprintMaskSide + 63) / 64;

struct FootprintMask {
    wchar_t mark = 0;
    // The positions that fitting tests in a cell of the mask's side: column and row
    // greater than 0 and less than the side.
    uint64_t bits[kFootprintMaskWords] = {};
    // True when no position is yielded twice by the entry, so a popcount over `bits`
    // equals the number of tested positions that are dark.
    bool positionsUnique = true;
    // Every position the entry yields, truncated to integers, in text order; this
    // includes those that fitting never tests.
    std::vector<std::pair<int, int>> positions;
};

struct FootprintMaskTable {
    FootprintMask entries[kFootprintCount];
    // Smallest box (inclusive) that holds every tested position of every entry; rows
    // and columns outside it can never change a fitting result.
    int firstRow = 0;
    int lastRow = -1;
    int firstColumn = 0;
    int lastColumn = -1;
    // Largest column and row that any entry yields, tested or not.
    int reachColumn = -1;
    int reachRow = -1;
};

// Reads the masks of a table of entries written like kGlyphFootprints.
FootprintMaskTable ReadFootprintMasks(const wchar_t* const (&entries)[kFootprintCount]);

// The masks read from kGlyphFootprints, built on first use.
const FootprintMaskTable& FootprintMasks();
