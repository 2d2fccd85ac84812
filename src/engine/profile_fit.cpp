#include "engine/profile_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/footprint_table.h"

namespace {

// Pixels beside the line for ink that reaches past its first and last cells.
constexpr int kSideMargin = 16;

// The blocks one glyph reaches, with how much darker each gets.
struct BlockChange {
    size_t block;
    float added;
};
constexpr int kMostBlockChanges = 96;

} // namespace

ProfileFitRows::ProfileFitRows(const CellSource& cells, const CellSteps& steps, const MeasuredFontProfile& profile,
                               const ProfileFitTone& tone, float markCost, int mostMarks)
    : m_cells(cells), m_steps(steps), m_profile(profile), m_tone(tone), m_darkness(tone.invert),
      // The cost is set for cells of 6 x 20 pixels of the picture: here it is paid on the
      // pixels of the drawn cell.
      m_markCost(markCost * static_cast<float>(profile.advance[0] * profile.lineHeight / 120.0)),
      m_mostMarks(std::clamp(mostMarks, 0, kMostMarksOnABase))
{
    const int cellsInRow = cells.Width() > 0 ? (cells.Width() + steps.horizontal - 1) / steps.horizontal : 0;
    const double widest = *std::max_element(std::begin(profile.advance), std::end(profile.advance));
    m_margin = kSideMargin;
    m_lineWidth = static_cast<int>(std::ceil(cellsInRow * widest)) + 2 * m_margin;
    m_lineHeight = profile.lineHeight + 2 * kLineBoxSpill;
    m_blockWidth = std::max(2, static_cast<int>(std::lround(profile.lineHeight / 3.0)));
    m_blockHeight = m_blockWidth;
    m_blockColumns = (m_lineWidth + m_blockWidth - 1) / m_blockWidth;
    const int blockRows = (m_lineHeight + m_blockHeight - 1) / m_blockHeight;
    m_painted.assign(static_cast<size_t>(m_lineWidth) * m_lineHeight, 0.0f);
    m_pictureSum.assign(m_painted.size(), 0.0f);
    m_pictureCount.assign(m_painted.size(), 0.0f);
    const size_t blocks = static_cast<size_t>(m_blockColumns) * blockRows;
    m_blockTarget.assign(blocks, 0.0f);
    m_blockPainted.assign(blocks, 0.0f);
    m_blockPixels.assign(blocks, 0.0f);
}

size_t ProfileFitRows::Pixel(int u, int v) const
{
    return static_cast<size_t>(v + kLineBoxSpill) * m_lineWidth + static_cast<size_t>(u + m_margin);
}

size_t ProfileFitRows::BlockOf(int u, int v) const
{
    return static_cast<size_t>((v + kLineBoxSpill) / m_blockHeight) * m_blockColumns +
           static_cast<size_t>((u + m_margin) / m_blockWidth);
}

void ProfileFitRows::BeginRow(int y)
{
    std::fill(m_painted.begin(), m_painted.end(), 0.0f);
    std::fill(m_blockTarget.begin(), m_blockTarget.end(), 0.0f);
    std::fill(m_blockPainted.begin(), m_blockPainted.end(), 0.0f);
    std::fill(m_blockPixels.begin(), m_blockPixels.end(), 0.0f);

    // The picture box-resized onto the line: every picture pixel goes to the line pixel it
    // falls in, and each line pixel aims at the mean of those.
    const double across = m_profile.advance[0] / m_steps.horizontal;
    const double down = static_cast<double>(m_profile.lineHeight) / m_steps.vertical;
    std::vector<float>& sum = m_pictureSum;
    std::vector<float>& count = m_pictureCount;
    std::fill(sum.begin(), sum.end(), 0.0f);
    std::fill(count.begin(), count.end(), 0.0f);
    const int firstRow = y - static_cast<int>(std::ceil(kLineBoxSpill / down));
    const int lastRow = y + m_steps.vertical + static_cast<int>(std::ceil(kLineBoxSpill / down));
    for (int row = std::max(0, firstRow); row < std::min(m_cells.Height(), lastRow); ++row) {
        const int v = static_cast<int>(std::floor((row - y) * down));
        if (v < -kLineBoxSpill || v >= m_profile.lineHeight + kLineBoxSpill)
            continue;
        const unsigned char* rgb = m_cells.Row(row, m_rowScratch);
        for (int x = 0; x < m_cells.Width(); ++x, rgb += 3) {
            const int u = static_cast<int>(std::floor(x * across));
            if (u + m_margin >= m_lineWidth)
                break;
            float darkness = 0;
            // The margin is the paper: no darkness, inverted or not.
            if (m_cells.OnPicture(x, row)) {
                const int32_t luminance = LuminanceThousandths(rgb);
                darkness = m_tone.blackAndWhite ? ((luminance < m_tone.luminanceLimit) != m_tone.invert ? 1.0f : 0.0f)
                                                : m_darkness(luminance);
            }
            const size_t p = Pixel(u, v);
            sum[p] += darkness;
            count[p] += 1.0f;
        }
    }
    for (int v = -kLineBoxSpill; v < m_profile.lineHeight + kLineBoxSpill; ++v) {
        for (int u = -m_margin; u < m_lineWidth - m_margin; ++u) {
            const size_t p = Pixel(u, v);
            const size_t block = BlockOf(u, v);
            if (count[p] > 0)
                m_blockTarget[block] += sum[p] / count[p];
            m_blockPixels[block] += 1.0f;
        }
    }
}

float ProfileFitRows::Paint(const uint8_t* ink, int left, int top, int width, int height, bool apply)
{
    BlockChange changes[kMostBlockChanges];
    int changeCount = 0;
    for (int dy = 0; dy < height; ++dy) {
        const int v = top + dy;
        if (v < -kLineBoxSpill || v >= m_profile.lineHeight + kLineBoxSpill)
            continue;
        for (int dx = 0; dx < width; ++dx) {
            const int u = left + dx;
            const uint8_t a = ink[dy * width + dx];
            if (a == 0 || u < -m_margin || u >= m_lineWidth - m_margin)
                continue;
            const size_t p = Pixel(u, v);
            const float before = m_painted[p];
            const float after = std::min(1.0f, before + a / 255.0f);
            if (apply)
                m_painted[p] = after;
            const size_t block = BlockOf(u, v);
            int c = 0;
            while (c < changeCount && changes[c].block != block)
                ++c;
            if (c == changeCount) {
                if (changeCount == kMostBlockChanges)
                    continue;
                changes[changeCount++] = BlockChange{block, 0.0f};
            }
            changes[c].added += after - before;
        }
    }
    float gain = 0;
    for (int c = 0; c < changeCount; ++c) {
        const size_t b = changes[c].block;
        const float weight = 1.0f / m_blockPixels[b];
        const float missBefore = m_blockPainted[b] - m_blockTarget[b];
        const float missAfter = missBefore + changes[c].added;
        gain += weight * (missBefore * missBefore - missAfter * missAfter);
        if (apply)
            m_blockPainted[b] += changes[c].added;
    }
    return gain;
}

size_t ProfileFitRows::FitCell(int x, wchar_t fill, wchar_t* out)
{
    const int column = x / m_steps.horizontal;
    // Cells are laid out at the full stop's advance whatever the fill.
    const int origin = static_cast<int>(std::lround(column * m_profile.advance[0]));
    // Only a full stop paints the base character the marks were measured on.
    if (fill == L'.')
        Paint(m_profile.baseInk, origin + m_profile.baseLeft, m_profile.baseTop, m_profile.baseWidth,
              m_profile.baseHeight, true);

    int stack[kMostMarksOnABase];
    StackOffset offsets[kMostMarksOnABase];
    int count = 0;
    while (count < m_mostMarks) {
        int best = -1;
        float bestGain = m_markCost;
        StackOffset bestOffset;
        for (int m = 0; m < kFootprintCount; ++m) {
            const MeasuredMark& mark = m_profile.marks[m];
            if (mark.side == MarkSide::None || mark.takesWidth || mark.width == 0)
                continue;
            // Renderers sort a stack's marks by class before they place them: a mark of a lower
            // class than one already on its side would go beneath it and move it.
            bool goesOnTop = true;
            for (int j = 0; j < count && goesOnTop; ++j)
                goesOnTop = m_profile.marks[stack[j]].side != mark.side || CombiningClass(stack[j]) <= CombiningClass(m);
            if (!goesOnTop)
                continue;
            const StackOffset offset = FollowingOffset(m_profile, stack, offsets, count, m);
            const int top = mark.top + offset.y;
            // The room the line leaves: a stack may not grow into the next line's box.
            if (top < -kStackRoom || top + mark.height > m_profile.lineHeight + kStackRoom)
                continue;
            const float gain = Paint(mark.ink, origin + mark.left + offset.x, top, mark.width, mark.height, false);
            if (gain > bestGain) {
                bestGain = gain;
                best = m;
                bestOffset = offset;
            }
        }
        if (best < 0)
            break;
        const MeasuredMark& mark = m_profile.marks[best];
        Paint(mark.ink, origin + mark.left + bestOffset.x, mark.top + bestOffset.y, mark.width, mark.height, true);
        stack[count] = best;
        offsets[count] = bestOffset;
        ++count;
    }

    // Written in the order renderers place them (the order of each side stays).
    std::stable_sort(stack, stack + count, [](int a, int b) { return CombiningClass(a) < CombiningClass(b); });
    size_t length = 0;
    out[length++] = fill;
    for (int k = 0; k < count; ++k)
        out[length++] = GlyphFootprintMark(stack[k]);
    return length;
}
