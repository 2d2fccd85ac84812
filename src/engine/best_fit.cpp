#include "engine/best_fit.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// The cost of a mark at the two ends of the Detail range.
constexpr float kCoarsestMarkCost = 1.6f;
constexpr float kFinestMarkCost = 0.05f;

struct InkPixel {
    uint16_t position; // index into the cell's positions
    float ink;
};

// Every pixel any glyph paints, and what the dot and each mark paint there.
struct InkModel {
    std::vector<std::pair<int, int>> positions; // (column, row)
    std::vector<InkPixel> dot;
    std::vector<InkPixel> marks[kFootprintCount];
    wchar_t mark[kFootprintCount] = {};
};

float InkOfGrey(int grey)
{
    return 1.0f - static_cast<float>(grey) / 255.0f;
}

InkModel BuildInkModel()
{
    InkModel model;
    std::array<int, kRows * kColumns> index;
    index.fill(-1);
    const auto positionOf = [&](int column, int row) {
        int& slot = index[static_cast<size_t>((row - kFirstRow) * kColumns + column)];
        if (slot < 0) {
            slot = static_cast<int>(model.positions.size());
            model.positions.emplace_back(column, row);
        }
        return static_cast<uint16_t>(slot);
    };

    // The dot is the glyph of the entry that holds nothing else; every entry holds it too.
    std::array<float, kRows * kColumns> dotInk{};
    const std::vector<FootprintPixel> dotPixels = ReadFootprintPixels(GlyphFootprint(12));
    for (const FootprintPixel& p : dotPixels) {
        dotInk[static_cast<size_t>((p.row - kFirstRow) * kColumns + p.column)] = InkOfGrey(p.grey);
        model.dot.push_back({positionOf(p.column, p.row), InkOfGrey(p.grey)});
    }
    for (int m = 0; m < kFootprintCount; ++m) {
        model.mark[m] = GlyphFootprintMark(m);
        for (const FootprintPixel& p : ReadFootprintPixels(GlyphFootprint(m))) {
            // What the mark adds to the dot's own ink.
            const float ink =
                InkOfGrey(p.grey) - dotInk[static_cast<size_t>((p.row - kFirstRow) * kColumns + p.column)];
            if (ink > 0)
                model.marks[m].push_back({positionOf(p.column, p.row), ink});
        }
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
    // The cell's pixels: what is painted there, and the block each lies in.
    float painted[kMostPositions];
    uint8_t blockOf[kMostPositions];
    for (size_t k = 0; k < count; ++k) {
        const auto [column, row] = model.positions[k];
        painted[k] = Painted(row, x + column);
        blockOf[k] = static_cast<uint8_t>(kBandOfRow[static_cast<size_t>(row - kFirstRow)] * kCellBlockColumns +
                                          (offset + column) / kBlockWidth);
    }
    // The blocks the cell reaches: the darkness aimed at and painted, added up over their
    // pixels, and one over their number of pixels.
    float blockTarget[kCellBlocks];
    float blockPainted[kCellBlocks];
    float blockWeight[kCellBlocks];
    for (int b = 0; b < kCellBlocks; ++b) {
        const size_t global = Block(b / kCellBlockColumns, firstBlockColumn + b % kCellBlockColumns);
        blockTarget[b] = m_blockTarget[global];
        blockPainted[b] = m_blockPainted[global];
        blockWeight[b] = m_blockPixels[global] > 0 ? 1.0f / m_blockPixels[global] : 0.0f;
    }
    // The squared difference of a block's mean darkness, times its number of pixels.
    const auto blockMiss = [&](int b, float paintedSum) {
        const float d = paintedSum - blockTarget[b];
        return blockWeight[b] * d * d;
    };
    const auto paint = [&](const std::vector<InkPixel>& glyph) {
        for (const InkPixel& p : glyph) {
            const float before = std::min(painted[p.position], 1.0f);
            painted[p.position] += p.ink;
            blockPainted[blockOf[p.position]] += std::min(painted[p.position], 1.0f) - before;
        }
    };
    // Only a full stop paints the dot the footprints were measured with.
    if (fill == L'.')
        paint(model.dot);

    int repeats[kFootprintCount] = {};
    for (;;) {
        int best = -1;
        float bestGain = m_markCost;
        for (int m = 0; m < kFootprintCount; ++m) {
            if (repeats[m] >= kMostRepeats || model.marks[m].empty())
                continue;
            float change[kCellBlocks] = {};
            for (const InkPixel& p : model.marks[m]) {
                const float before = painted[p.position];
                change[blockOf[p.position]] += std::min(before + p.ink, 1.0f) - std::min(before, 1.0f);
            }
            float gain = 0;
            for (int b = 0; b < kCellBlocks; ++b) {
                if (change[b] != 0.0f)
                    gain += blockMiss(b, blockPainted[b]) - blockMiss(b, blockPainted[b] + change[b]);
            }
            if (gain > bestGain) {
                bestGain = gain;
                best = m;
            }
        }
        if (best < 0)
            break;
        ++repeats[best];
        paint(model.marks[best]);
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
