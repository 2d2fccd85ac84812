#include "engine/best_fit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "engine/font_profile.h"
#include "engine/run_settings.h"

namespace {

// Footprints reach cell rows -1 .. 17 and columns 0 .. 18.
constexpr int kFirstRow = -1;
constexpr int kRows = 19;
constexpr int kColumns = 19;
// What a cell is aimed at beyond its single pixels: the darkness of blocks of pixels,
// kBlockWidth columns by one of the bands of rows below, on a grid fixed to the picture.
constexpr int kBlockWidth = 6;
constexpr int kBands = 4;
// The band of each cell row from -1 to 17.
constexpr std::array<int, kRows> kBandOfRow = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3};
// Block columns a cell reaches: its 19 columns start anywhere in a block.
constexpr int kCellBlockColumns = (kBlockWidth - 1 + kColumns + kBlockWidth - 1) / kBlockWidth;
constexpr int kCellBlocks = kBands * kCellBlockColumns;
static_assert(kCellBlocks <= 32, "a cell's blocks fit in a 32-bit set");

// The cost of a mark at the two ends of the Detail range.
constexpr float kCoarsestMarkCost = 1.6f;
constexpr float kFinestMarkCost = 0.05f;

// One pixel of a glyph in a cell: where, in which of the cell's blocks, and how much ink.
struct PlacedInk {
    uint16_t position; // index into the positions of the model
    uint8_t block;     // index into the cell's blocks
    float ink;
};

// A glyph as it lies in a cell that starts `offset` columns into a block: its pixels
// grouped by block, the pixels of blocks[i] from runs[i] to runs[i + 1].
struct PlacedGlyph {
    std::vector<PlacedInk> pixels;
    std::vector<uint8_t> blocks;
    std::vector<size_t> runs;
    uint32_t blockSet = 0; // the blocks as bits
};

// Every pixel any glyph paints, and what the dot and each mark paint there, for each
// offset of a cell into the block grid.
struct InkModel {
    std::vector<std::pair<int, int>> positions; // (column, row)
    PlacedGlyph dot[kBlockWidth];
    PlacedGlyph marks[kBlockWidth][kFootprintCount];
    wchar_t mark[kFootprintCount] = {};
};

float InkOfGrey(int grey)
{
    return 1.0f - static_cast<float>(grey) / 255.0f;
}

struct GlyphPixel {
    int column;
    int row;
    float ink;
};

PlacedGlyph Place(const std::vector<GlyphPixel>& pixels, int offset,
                  const std::function<uint16_t(int, int)>& positionOf)
{
    PlacedGlyph glyph;
    for (const GlyphPixel& p : pixels) {
        const auto block = static_cast<uint8_t>(kBandOfRow[static_cast<size_t>(p.row - kFirstRow)] * kCellBlockColumns +
                                                (offset + p.column) / kBlockWidth);
        glyph.pixels.push_back({positionOf(p.column, p.row), block, p.ink});
        glyph.blockSet |= uint32_t{1} << block;
    }
    std::stable_sort(glyph.pixels.begin(), glyph.pixels.end(),
                     [](const PlacedInk& a, const PlacedInk& b) { return a.block < b.block; });
    for (size_t i = 0; i < glyph.pixels.size(); ++i) {
        if (i == 0 || glyph.pixels[i].block != glyph.pixels[i - 1].block) {
            glyph.blocks.push_back(glyph.pixels[i].block);
            glyph.runs.push_back(i);
        }
    }
    glyph.runs.push_back(glyph.pixels.size());
    return glyph;
}

InkModel BuildInkModel()
{
    InkModel model;
    std::array<int, kRows * kColumns> index;
    index.fill(-1);
    const std::function<uint16_t(int, int)> positionOf = [&](int column, int row) {
        int& slot = index[static_cast<size_t>((row - kFirstRow) * kColumns + column)];
        if (slot < 0) {
            slot = static_cast<int>(model.positions.size());
            model.positions.emplace_back(column, row);
        }
        return static_cast<uint16_t>(slot);
    };

    // The dot is the glyph of the entry that holds nothing else; every entry holds it too.
    std::array<float, kRows * kColumns> dotInk{};
    std::vector<GlyphPixel> dot;
    for (const FootprintPixel& p : ReadFootprintPixels(GlyphFootprint(12))) {
        dotInk[static_cast<size_t>((p.row - kFirstRow) * kColumns + p.column)] = InkOfGrey(p.grey);
        dot.push_back({p.column, p.row, InkOfGrey(p.grey)});
    }
    std::vector<GlyphPixel> marks[kFootprintCount];
    for (int m = 0; m < kFootprintCount; ++m) {
        model.mark[m] = GlyphFootprintMark(m);
        for (const FootprintPixel& p : ReadFootprintPixels(GlyphFootprint(m))) {
            // What the mark adds to the dot's own ink.
            const float ink =
                InkOfGrey(p.grey) - dotInk[static_cast<size_t>((p.row - kFirstRow) * kColumns + p.column)];
            if (ink > 0)
                marks[m].push_back({p.column, p.row, ink});
        }
    }
    for (int offset = 0; offset < kBlockWidth; ++offset) {
        model.dot[offset] = Place(dot, offset, positionOf);
        for (int m = 0; m < kFootprintCount; ++m)
            model.marks[offset][m] = Place(marks[m], offset, positionOf);
    }
    return model;
}

const InkModel& Ink()
{
    static const InkModel model = BuildInkModel();
    return model;
}

constexpr size_t kMostPositions = kRows * kColumns;

} // namespace

float MarkCostForDetail(int detail)
{
    const long clamped = std::clamp<long>(detail, kDetailRange.minimum, kDetailRange.maximum);
    const float coarse = 1.0f - static_cast<float>(clamped - kDetailRange.minimum) /
                                    static_cast<float>(kDetailRange.maximum - kDetailRange.minimum);
    return kFinestMarkCost + (kCoarsestMarkCost - kFinestMarkCost) * coarse;
}

BestFitRows::BestFitRows(const CellSource& cells, bool invert, float markCost)
    : m_cells(cells), m_darkness(invert), m_markCost(markCost), m_width(static_cast<size_t>(cells.Width())),
      m_painted(kRows * m_width),
      m_blockColumns((m_width + kBlockWidth - 1) / kBlockWidth + kCellBlockColumns),
      m_blockTarget(kBands * m_blockColumns), m_blockPainted(kBands * m_blockColumns),
      m_blockPixels(kBands * m_blockColumns)
{
    Ink();
}

void BestFitRows::BeginRow(int y)
{
    std::fill(m_painted.begin(), m_painted.end(), 0.0f);
    std::fill(m_blockTarget.begin(), m_blockTarget.end(), 0.0f);
    std::fill(m_blockPainted.begin(), m_blockPainted.end(), 0.0f);
    std::fill(m_blockPixels.begin(), m_blockPixels.end(), 0.0f);
    for (int r = 0; r < kRows; ++r) {
        const int row = y + kFirstRow + r;
        if (row < 0 || row >= m_cells.Height())
            continue;
        const unsigned char* rgb = m_cells.Row(row, m_rowScratch);
        const int band = kBandOfRow[static_cast<size_t>(r)];
        for (int x = 0; x < static_cast<int>(m_width); ++x, rgb += 3) {
            const size_t block = Block(band, x / kBlockWidth);
            // The margin is the paper: no darkness, inverted or not.
            if (m_cells.OnPicture(x, row))
                m_blockTarget[block] += m_darkness(LuminanceThousandths(rgb));
            m_blockPixels[block] += 1.0f;
        }
    }
}

size_t BestFitRows::FitCell(int x, wchar_t fill, wchar_t* out)
{
    const InkModel& model = Ink();
    const size_t count = model.positions.size();
    const int firstBlockColumn = x / kBlockWidth;
    const int offset = x % kBlockWidth;
    const PlacedGlyph* marks = model.marks[offset];

    float painted[kMostPositions];
    for (size_t k = 0; k < count; ++k) {
        const auto [column, row] = model.positions[k];
        painted[k] = Painted(row, x + column);
    }
    // The blocks the cell reaches: the darkness aimed at and painted, added up over their
    // pixels, one over their number of pixels, and their weighted squared difference now.
    float blockTarget[kCellBlocks];
    float blockPainted[kCellBlocks];
    float blockWeight[kCellBlocks];
    float blockMiss[kCellBlocks];
    const auto missOf = [&](int b, float paintedSum) {
        const float d = paintedSum - blockTarget[b];
        return blockWeight[b] * d * d;
    };
    for (int b = 0; b < kCellBlocks; ++b) {
        const size_t global = Block(b / kCellBlockColumns, firstBlockColumn + b % kCellBlockColumns);
        blockTarget[b] = m_blockTarget[global];
        blockPainted[b] = m_blockPainted[global];
        blockWeight[b] = m_blockPixels[global] > 0 ? 1.0f / m_blockPixels[global] : 0.0f;
        blockMiss[b] = missOf(b, blockPainted[b]);
    }
    // How much darker the blocks of `glyph` would get, run by run; `then` takes each run's
    // block and change.
    const auto darken = [&](const PlacedGlyph& glyph, auto&& then) {
        for (size_t i = 0; i < glyph.blocks.size(); ++i) {
            float sum = 0;
            for (size_t j = glyph.runs[i]; j < glyph.runs[i + 1]; ++j) {
                const PlacedInk& p = glyph.pixels[j];
                const float before = painted[p.position];
                sum += std::min(before + p.ink, 1.0f) - std::min(before, 1.0f);
            }
            then(glyph.blocks[i], sum);
        }
    };
    const auto paint = [&](const PlacedGlyph& glyph) {
        darken(glyph, [&](int b, float sum) {
            blockPainted[b] += sum;
            blockMiss[b] = missOf(b, blockPainted[b]);
        });
        for (const PlacedInk& p : glyph.pixels)
            painted[p.position] += p.ink;
    };
    // Only a full stop paints the dot the footprints were measured with.
    if (fill == L'.')
        paint(model.dot[offset]);

    // A mark's gain changes only when a block it reaches has changed: gains are kept
    // from one step to the next and worked out again for those marks alone.
    int repeats[kFootprintCount] = {};
    float gains[kFootprintCount];
    uint32_t changed = ~uint32_t{0};
    // No base carries more marks than the Stream-Safe Text Format allows.
    for (int marksOnBase = 0; marksOnBase < kMostMarksOnABase; ++marksOnBase) {
        int best = -1;
        float bestGain = m_markCost;
        for (int m = 0; m < kFootprintCount; ++m) {
            const PlacedGlyph& glyph = marks[m];
            if (repeats[m] >= kMostRepeats || glyph.pixels.empty())
                continue;
            if ((glyph.blockSet & changed) != 0) {
                float gain = 0;
                darken(glyph, [&](int b, float sum) { gain += blockMiss[b] - missOf(b, blockPainted[b] + sum); });
                gains[m] = gain;
            }
            if (gains[m] > bestGain) {
                bestGain = gains[m];
                best = m;
            }
        }
        if (best < 0)
            break;
        ++repeats[best];
        paint(marks[best]);
        changed = marks[best].blockSet;
    }

    for (size_t k = 0; k < count; ++k) {
        const auto [column, row] = model.positions[k];
        Painted(row, x + column) = painted[k];
    }
    for (int b = 0; b < kCellBlocks; ++b)
        m_blockPainted[Block(b / kCellBlockColumns, firstBlockColumn + b % kCellBlockColumns)] = blockPainted[b];

    size_t length = 0;
    out[length++] = fill;
    for (int m = 0; m < kFootprintCount; ++m) {
        for (int i = 0; i < repeats[m]; ++i)
            out[length++] = model.mark[m];
    }
    return length;
}
