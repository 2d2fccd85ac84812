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
// The blur of the target: a Gaussian of sigma 1 pixel, cut at 2 pixels.
constexpr int kBlurRadius = 2;
constexpr std::array<float, 2 * kBlurRadius + 1> kBlurWeights = {0.054488685f, 0.244201342f, 0.402619947f,
                                                                  0.244201342f, 0.054488685f};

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

inline float Miss(float painted, float target)
{
    const float d = std::min(painted, 1.0f) - target;
    return d * d;
}

} // namespace

float MarkCostForDetail(int detail)
{
    const long clamped = std::clamp<long>(detail, kDetailRange.minimum, kDetailRange.maximum);
    const float coarse = 1.0f - static_cast<float>(clamped - kDetailRange.minimum) /
                                    static_cast<float>(kDetailRange.maximum - kDetailRange.minimum);
    return 0.002f + 0.6f * coarse;
}

BestFitRows::BestFitRows(const CellSource& cells, bool invert, float markCost)
    : m_cells(cells), m_darkness(invert), m_markCost(markCost), m_width(static_cast<size_t>(cells.Width())),
      m_target(kRows * m_width), m_painted(kRows * m_width), m_dark((kRows + 2 * kBlurRadius) * m_width)
{
    Ink();
}

void BestFitRows::BeginRow(int y)
{
    const int sourceRows = kRows + 2 * kBlurRadius;
    const int last = static_cast<int>(m_width) - 1;
    std::vector<float> line(m_width);
    for (int r = 0; r < sourceRows; ++r) {
        const int sourceRow = std::clamp(y + kFirstRow - kBlurRadius + r, 0, std::max(m_cells.Height() - 1, 0));
        const unsigned char* rgb = m_cells.Row(sourceRow, m_rowScratch);
        // The margin is the paper: no darkness, inverted or not.
        for (size_t x = 0; x < m_width; ++x)
            line[x] = m_cells.OnPicture(static_cast<int>(x), sourceRow) ? m_darkness(LuminanceThousandths(rgb + 3 * x))
                                                                        : 0.0f;
        float* blurred = &m_dark[static_cast<size_t>(r) * m_width];
        for (int x = 0; x <= last; ++x) {
            float sum = 0;
            for (int j = -kBlurRadius; j <= kBlurRadius; ++j)
                sum += kBlurWeights[static_cast<size_t>(j + kBlurRadius)] *
                       line[static_cast<size_t>(std::clamp(x + j, 0, last))];
            blurred[x] = sum;
        }
    }
    for (int r = 0; r < kRows; ++r) {
        float* target = &m_target[static_cast<size_t>(r) * m_width];
        std::fill(target, target + m_width, 0.0f);
        for (int j = 0; j <= 2 * kBlurRadius; ++j) {
            const float w = kBlurWeights[static_cast<size_t>(j)];
            const float* source = &m_dark[static_cast<size_t>(r + j) * m_width];
            for (size_t x = 0; x < m_width; ++x)
                target[x] += w * source[x];
        }
    }
    std::fill(m_painted.begin(), m_painted.end(), 0.0f);
}

size_t BestFitRows::FitCell(int x, wchar_t fill, wchar_t* out)
{
    const InkModel& model = Ink();
    const size_t count = model.positions.size();
    float target[kMostPositions];
    float painted[kMostPositions];
    float miss[kMostPositions];
    for (size_t k = 0; k < count; ++k) {
        const auto [column, row] = model.positions[k];
        target[k] = Target(row, x + column);
        painted[k] = Painted(row, x + column);
    }
    // Only a full stop paints the dot the footprints were measured with.
    if (fill == L'.') {
        for (const InkPixel& p : model.dot)
            painted[p.position] += p.ink;
    }
    for (size_t k = 0; k < count; ++k)
        miss[k] = Miss(painted[k], target[k]);

    int repeats[kFootprintCount] = {};
    for (;;) {
        int best = -1;
        float bestGain = m_markCost;
        for (int m = 0; m < kFootprintCount; ++m) {
            if (repeats[m] >= kMostRepeats || model.marks[m].empty())
                continue;
            float gain = 0;
            for (const InkPixel& p : model.marks[m])
                gain += miss[p.position] - Miss(painted[p.position] + p.ink, target[p.position]);
            if (gain > bestGain) {
                bestGain = gain;
                best = m;
            }
        }
        if (best < 0)
            break;
        ++repeats[best];
        for (const InkPixel& p : model.marks[best]) {
            painted[p.position] += p.ink;
            miss[p.position] = Miss(painted[p.position], target[p.position]);
        }
    }

    for (size_t k = 0; k < count; ++k) {
        const auto [column, row] = model.positions[k];
        Painted(row, x + column) = painted[k];
    }
    size_t length = 0;
    out[length++] = fill;
    for (int m = 0; m < kFootprintCount; ++m) {
        for (int i = 0; i < repeats[m]; ++i)
            out[length++] = model.mark[m];
    }
    return length;
}
