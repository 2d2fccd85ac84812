#include "engine/cell_fitting.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit i set: entry i of the main list passed.
using MarkSet = uint32_t;
static_assert(sizeof(MarkSet) * 8 >= kFootprintCount, "one bit per entry");

constexpr MarkSet kSecondPassMarks = (MarkSet{1} << kSecondPassCount) - 1;
constexpr uint32_t kRowBits = (uint32_t{1} << kFootprintMaskSide) - 1;

inline bool IsDark(const unsigned char* pixel)
{
    return pixel[0] != 255 && pixel[1] != 255 && pixel[2] != 255;
}

// Dark pixels of one 20-pixel row, bit x for column x, one pixel at a time.
inline uint32_t DarkRowBitsPortable(const unsigned char* row)
{
    uint32_t bits = 0;
    for (int x = 0; x < kFootprintMaskSide; ++x, row += 3) {
        bits |= static_cast<uint32_t>(IsDark(row)) << x;
    }
    return bits;
}

inline int CountBitsPortable(uint64_t word)
{
    word = word - ((word >> 1) & 0x5555555555555555u);
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((word * 0x0101010101010101u) >> 56);
}

#if defined(__SSE2__)
static_assert(kFootprintMaskSide == 20, "the row reader below handles 60-byte rows");

// Moves bits 0, 3, 6, ..., 60 of `word` to bits 0 to 20 and clears the rest.
inline uint64_t GatherEveryThirdBit(uint64_t word)
{
    word &= 0x1249249249249249u;
    word = (word ^ (word >> 2)) & 0x10c30c30c30c30c3u;
    word = (word ^ (word >> 4)) & 0x100f00f00f00f00fu;
    word = (word ^ (word >> 8)) & 0x001f0000ff0000ffu;
    word = (word ^ (word >> 16)) & 0x001f00000000ffffu;
    word = (word ^ (word >> 32)) & 0x00000000001fffffu;
    return word;
}

// One bit per byte of the 16 bytes at `bytes`: set where the byte is 255.
inline uint64_t WhiteBytes(const unsigned char* bytes)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i white = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(-1));
    return static_cast<uint32_t>(_mm_movemask_epi8(white));
}

// Dark pixels of one 20-pixel row, sixteen bytes at a time. Reads the row's 60 bytes only.
inline uint32_t DarkRowBitsSse2(const unsigned char* row)
{
    // Bit b: byte b of the row is 255. The last load overlaps the one before it so that
    // it ends with the row.
    const uint64_t white = WhiteBytes(row) | WhiteBytes(row + 16) << 16 | WhiteBytes(row + 32) << 32
                           | (WhiteBytes(row + 44) >> 4) << 48;
    // Bit 3x: some channel of pixel x is 255.
    const uint64_t lit = white | white >> 1 | white >> 2;
    return static_cast<uint32_t>(~GatherEveryThirdBit(lit)) & kRowBits;
}
#endif

// Dark pixels of the cell as a mask in the footprint layout; only the rows that some
// footprint tests are read.
template <class ReadRow>
inline void ReadDarkMask(const FootprintMaskTable& table, const unsigned char* topLeft,
                         size_t stride, uint64_t (&dark)[kFootprintMaskWords], ReadRow readRow)
{
    for (uint64_t& word : dark) {
        word = 0;
    }
    for (int y = table.firstRow; y <= table.lastRow; ++y) {
        const uint32_t rowBits = readRow(topLeft + static_cast<size_t>(y) * stride);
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

// Hits of an entry whose positions are not all distinct: each yielded position that is
// tested counts on its own, so a repeated one counts each time.
int CountHitsOneByOne(const FootprintMask& entry, const uint64_t (&dark)[kFootprintMaskWords])
{
    int hits = 0;
    for (const auto& [x, y] : entry.positions) {
        if (x > 0 && y > 0 && x < kFootprintMaskSide && y < kFootprintMaskSide) {
            const int bit = y * kFootprintMaskSide + x;
            hits += static_cast<int>((dark[bit / 64] >> (bit % 64)) & 1);
        }
    }
    return hits;
}

template <class CountBits>
inline MarkSet PassingMarks(const FootprintMaskTable& table,
                            const uint64_t (&dark)[kFootprintMaskWords], int tintThreshold,
                            CountBits countBits)
{
    MarkSet passed = 0;
    for (int i = 0; i < kFootprintCount; ++i) {
        const FootprintMask& entry = table.entries[i];
        int hits = 0;
        if (entry.positionsUnique) {
            for (int w = 0; w < kFootprintMaskWords; ++w) {
                hits += countBits(dark[w] & entry.bits[w]);
            }
        } else {
            hits = CountHitsOneByOne(entry, dark);
        }
        if (hits > tintThreshold) {
            passed |= MarkSet{1} << i;
        }
    }
    return passed;
}

MarkSet PassingMarksPortable(const FootprintMaskTable& table,
                             const uint64_t (&dark)[kFootprintMaskWords], int tintThreshold)
{
    return PassingMarks(table, dark, tintThreshold,
                        [](uint64_t word) { return CountBitsPortable(word); });
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(__POPCNT__)
// x86 builds for processors that may lack the population count instruction: a second
// build of the loop uses it when the processor has it.
__attribute__((target("popcnt"))) MarkSet PassingMarksPopcnt(
    const FootprintMaskTable& table, const uint64_t (&dark)[kFootprintMaskWords], int tintThreshold)
{
    return PassingMarks(table, dark, tintThreshold,
                        [](uint64_t word) { return __builtin_popcountll(word); });
}

MarkSet PassingMarksFastest(const FootprintMaskTable& table,
                            const uint64_t (&dark)[kFootprintMaskWords], int tintThreshold)
{
    static const bool hasPopcnt = __builtin_cpu_supports("popcnt");
    return hasPopcnt ? PassingMarksPopcnt(table, dark, tintThreshold)
                     : PassingMarksPortable(table, dark, tintThreshold);
}
#elif defined(__GNUC__) || defined(__clang__)
MarkSet PassingMarksFastest(const FootprintMaskTable& table,
                            const uint64_t (&dark)[kFootprintMaskWords], int tintThreshold)
{
    return PassingMarks(table, dark, tintThreshold,
                        [](uint64_t word) { return __builtin_popcountll(word); });
}
#else
MarkSet PassingMarksFastest(const FootprintMaskTable& table,
                            const uint64_t (&dark)[kFootprintMaskWords], int tintThreshold)
{
    return PassingMarksPortable(table, dark, tintThreshold);
}
#endif

// The text of a fit from the marks that passed. Every mark of the first pass passes
// again in the second, which walks the main list once more and then the second-pass
// list; that list is the start of the main list, so its marks are the first ones of the
// first pass.
size_t WriteCellText(const FootprintMaskTable& table, MarkSet passed, wchar_t fillChar,
                     bool secondPass, wchar_t* out)
{
    out[0] = fillChar;
    wchar_t* const firstPass = out + 1;
    size_t marks = 0;
    size_t secondPassListMarks = 0;
    for (int i = 0; i < kFootprintCount; ++i) {
        // Written whether or not it passed; only a passing mark moves on.
        firstPass[marks] = table.entries[i].mark;
        marks += (passed >> i) & 1;
        if (i + 1 == kSecondPassCount) {
            secondPassListMarks = marks;
        }
    }
    if (!secondPass) {
        return 1 + marks;
    }
    std::copy(firstPass, firstPass + marks, firstPass + marks);
    std::copy(firstPass, firstPass + secondPassListMarks, firstPass + 2 * marks);
    return 1 + 2 * marks + secondPassListMarks;
}

} // namespace

size_t FitCellPixels(const unsigned char* topLeft, size_t stride, wchar_t fillChar,
                     int tintThreshold, bool secondPass, wchar_t* out)
{
    return FitCellPixels(FootprintMasks(), topLeft, stride, fillChar, tintThreshold, secondPass, out);
}

size_t FitCellPixels(const FootprintMaskTable& table, const unsigned char* topLeft, size_t stride,
                     wchar_t fillChar, int tintThreshold, bool secondPass, wchar_t* out)
{
    uint64_t dark[kFootprintMaskWords];
#if defined(__SSE2__)
    ReadDarkMask(table, topLeft, stride, dark,
                 [](const unsigned char* row) { return DarkRowBitsSse2(row); });
#else
    ReadDarkMask(table, topLeft, stride, dark,
                 [](const unsigned char* row) { return DarkRowBitsPortable(row); });
#endif
    return WriteCellText(table, PassingMarksFastest(table, dark, tintThreshold), fillChar,
                         secondPass, out);
}

size_t FitCellPixelsPortable(const unsigned char* topLeft, size_t stride, wchar_t fillChar,
                             int tintThreshold, bool secondPass, wchar_t* out)
{
    const FootprintMaskTable& table = FootprintMasks();
    uint64_t dark[kFootprintMaskWords];
    ReadDarkMask(table, topLeft, stride, dark,
                 [](const unsigned char* row) { return DarkRowBitsPortable(row); });
    return WriteCellText(table, PassingMarksPortable(table, dark, tintThreshold), fillChar,
                         secondPass, out);
}
