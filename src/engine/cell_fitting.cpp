#include "engine/cell_fitting.h"

#include <cstdint>

#include "engine/conversion_settings.h"

namespace {

inline int CountBits(uint64_t word)
{
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_popcountll(word);
#else
    word = word - ((word >> 1) & 0x5555555555555555u);
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((word * 0x0101010101010101u) >> 56);
#endif
}

// Bit i set: mark i of the main list passed.
using MarkSet = uint32_t;
static_assert(sizeof(MarkSet) * 8 >= kFootprintCount, "one bit per entry");

constexpr MarkSet kSecondPassMarks = (MarkSet{1} << kSecondPassCount) - 1;

inline bool IsDark(const unsigned char* pixel)
{
    return pixel[0] != 255 && pixel[1] != 255 && pixel[2] != 255;
}

// Dark pixels of the cell as a mask in the footprint layout; only the rows and columns
// that some footprint tests are read.
void ReadDarkMask(const FootprintMaskTable& table, const unsigned char* topLeft, size_t stride,
                  uint64_t (&dark)[kFootprintMaskWords])
{
    for (uint64_t& word : dark) {
        word = 0;
    }
    for (int y = table.firstRow; y <= table.lastRow; ++y) {
        const unsigned char* pixel = topLeft + static_cast<size_t>(y) * stride
                                     + static_cast<size_t>(table.firstColumn) * 3;
        uint32_t rowBits = 0;
        for (int x = table.firstColumn; x <= table.lastColumn; ++x, pixel += 3) {
            const uint32_t isDark = static_cast<uint32_t>(pixel[0] != 255)
                                    & static_cast<uint32_t>(pixel[1] != 255)
                                    & static_cast<uint32_t>(pixel[2] != 255);
            rowBits |= isDark << x;
        }
        // A row of the mask may straddle two words.
        const int bit = y * kFootprintMaskSide;
        const int word = bit / 64;
        const int shift = bit % 64;
        dark[word] |= uint64_t{rowBits} << shift;
        if (shift + kFootprintMaskSide > 64) {
            dark[word + 1] |= uint64_t{rowBits} >> (64 - shift);
        }
    }
}

int CountHits(const FootprintMask& entry, const uint64_t (&dark)[kFootprintMaskWords])
{
    int hits = 0;
    if (entry.positionsUnique) {
        for (int w = 0; w < kFootprintMaskWords; ++w) {
            hits += CountBits(dark[w] & entry.bits[w]);
        }
        return hits;
    }
    // Every yielded position is tested on its own, so a repeated one counts each time.
    for (const auto& [x, y] : entry.positions) {
        if (x > 0 && y > 0 && x < kFootprintMaskSide && y < kFootprintMaskSide) {
            const int bit = y * kFootprintMaskSide + x;
            hits += static_cast<int>((dark[bit / 64] >> (bit % 64)) & 1);
        }
    }
    return hits;
}

size_t WriteMarks(const FootprintMaskTable& table, MarkSet marks, wchar_t* out)
{
    size_t length = 0;
    for (int i = 0; i < kFootprintCount; ++i) {
        if (marks & (MarkSet{1} << i)) {
            out[length++] = table.entries[i].mark;
        }
    }
    return length;
}

// The text of a fit from the marks that passed. Every mark of the first pass passes
// again in the second, which walks the main list once more and then the second-pass list.
size_t WriteCellText(const FootprintMaskTable& table, MarkSet passed, wchar_t fillChar,
                     bool secondPass, wchar_t* out)
{
    size_t length = 0;
    out[length++] = fillChar;
    length += WriteMarks(table, passed, out + length);
    if (secondPass) {
        length += WriteMarks(table, passed, out + length);
        length += WriteMarks(table, passed & kSecondPassMarks, out + length);
    }
    return length;
}

// Per-pixel reading for images whose tested positions differ from those of the masks.
// With no pixels at all nothing is tested and every entry has 0 hits.
MarkSet PassedMarksOfAnyImage(const FootprintMaskTable& table, const unsigned char* data,
                              int width, int height, int tintThreshold)
{
    MarkSet passed = 0;
    for (int i = 0; i < kFootprintCount; ++i) {
        int hits = 0;
        for (const auto& [x, y] : table.entries[i].positions) {
            if (x > 0 && y > 0 && x < width && y < height
                && IsDark(data + (static_cast<size_t>(y) * width + x) * 3)) {
                ++hits;
            }
        }
        if (hits > tintThreshold) {
            passed |= MarkSet{1} << i;
        }
    }
    return passed;
}

} // namespace

size_t FitCellPixels(const unsigned char* topLeft, size_t stride, wchar_t fillChar,
                     int tintThreshold, bool secondPass, wchar_t* out)
{
    const FootprintMaskTable& table = FootprintMasks();
    uint64_t dark[kFootprintMaskWords];
    ReadDarkMask(table, topLeft, stride, dark);
    MarkSet passed = 0;
    for (int i = 0; i < kFootprintCount; ++i) {
        if (CountHits(table.entries[i], dark) > tintThreshold) {
            passed |= MarkSet{1} << i;
        }
    }
    return WriteCellText(table, passed, fillChar, secondPass, out);
}

wxString FitCell(wxImage cell)
{
    const wchar_t fillChar = conversionSettings.fillChar;
    const int tintThreshold = conversionSettings.tintThreshold;
    // Nothing runs during the call, so the stop flag as it is now is the flag as it is
    // after the first pass.
    const bool secondPass = !conversionSettings.cancelRequested;

    const FootprintMaskTable& table = FootprintMasks();
    const bool valid = cell.IsOk();
    const int width = valid ? cell.GetWidth() : 0;
    const int height = valid ? cell.GetHeight() : 0;
    const unsigned char* data = valid ? cell.GetData() : nullptr;

    wchar_t text[kMaxCellTextLength];
    size_t length = 0;
    if (width >= kCellSize && height >= kCellSize && table.reachColumn < kCellSize
        && table.reachRow < kCellSize) {
        // The image tests the same positions as a 20 x 20 cell: its top-left corner.
        length = FitCellPixels(data, static_cast<size_t>(width) * 3, fillChar, tintThreshold,
                               secondPass, text);
    } else {
        length = WriteCellText(table, PassedMarksOfAnyImage(table, data, width, height, tintThreshold),
                               fillChar, secondPass, text);
    }
    conversionSettings.markCount += static_cast<double>(length - 1);
    return wxString(text, length);
}
