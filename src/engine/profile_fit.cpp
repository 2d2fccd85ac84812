#include "engine/profile_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/footprint_table.h"

namespace {

// Pixels beside the line for ink that reaches past its first and last cells.
constexpr int kSideMargin = 16;

// How far a reader's eye blurs the art, as a Gaussian's sigma in pixels at a 13 px font
// (scaled with the font's size): at that distance the marks' strokes melt into grey.
constexpr double kReaderBlurAt13Px = 3.0;

// What a mark must gain, per unit of the cost Detail sets, in the blurred error.
constexpr float kCostScale = 0.25f;

} // namespace

ProfileFitRows::ProfileFitRows(const CellSource& cells, const CellSteps& steps, const MeasuredFontProfile& profile,
                               const ProfileFitTone& tone, float markCost, int mostMarks,
                               const PasteTarget& lineTarget)
    : m_cells(cells), m_steps(steps), m_profile(profile), m_tone(tone), m_darkness(tone.invert),
      // The cost is set for cells of 6 x 20 pixels of the picture: here it is paid on the
      // pixels of the drawn cell.
      m_markCost(markCost * kCostScale * static_cast<float>(profile.advance[0] * profile.lineHeight / 120.0)),
      m_mostMarks(std::clamp(mostMarks, 0, kMostMarksOnABase)), m_lineTarget(lineTarget)
{
    const int cellsInRow = cells.Width() > 0 ? (cells.Width() + steps.horizontal - 1) / steps.horizontal : 0;
    m_cellsInRow = cellsInRow;
    const double widest = *std::max_element(std::begin(profile.advance), std::end(profile.advance));
    m_margin = kSideMargin;
    m_lineWidth = static_cast<int>(std::ceil(cellsInRow * widest)) + 2 * m_margin;
    m_lineHeight = profile.lineHeight + 2 * kLineBoxSpill;

    const double sigma = kReaderBlurAt13Px * kFontProfileSettings[static_cast<int>(profile.id)].sizePx / 13.0 *
                         std::sqrt(2.0);
    m_kernelRadius = static_cast<int>(std::ceil(3.0 * sigma));
    m_kernel.resize(static_cast<size_t>(m_kernelRadius) + 1);
    double total = 0;
    for (int i = -m_kernelRadius; i <= m_kernelRadius; ++i)
        total += std::exp(-0.5 * i * i / (sigma * sigma));
    for (int i = 0; i <= m_kernelRadius; ++i)
        m_kernel[static_cast<size_t>(i)] = static_cast<float>(std::exp(-0.5 * i * i / (sigma * sigma)) / total);

    m_baseSelfEnergy = SelfEnergy(profile.baseInk, profile.baseWidth, profile.baseHeight);
    for (int m = 0; m < kFootprintCount; ++m)
        m_markSelfEnergy[m] = SelfEnergy(profile.marks[m].ink, profile.marks[m].width, profile.marks[m].height);

    const size_t pixels = static_cast<size_t>(m_lineWidth) * m_lineHeight;
    m_painted.assign(pixels, 0.0f);
    m_target.assign(pixels, 0.0f);
    m_residual.assign(pixels, 0.0f);
    m_pictureSum.assign(pixels, 0.0f);
    m_pictureCount.assign(pixels, 0.0f);
}

float ProfileFitRows::SelfEnergy(const uint8_t* ink, int width, int height) const
{
    float energy = 0;
    for (int a = 0; a < width * height; ++a) {
        if (ink[a] == 0)
            continue;
        for (int b = 0; b < width * height; ++b) {
            if (ink[b] == 0)
                continue;
            const int dx = std::abs(a % width - b % width);
            const int dy = std::abs(a / width - b / width);
            if (dx <= m_kernelRadius && dy <= m_kernelRadius)
                energy += ink[a] / 255.0f * (ink[b] / 255.0f) * m_kernel[static_cast<size_t>(dx)] *
                          m_kernel[static_cast<size_t>(dy)];
        }
    }
    return energy;
}

int ProfileFitRowsRead(const CellSteps& steps, const MeasuredFontProfile& profile)
{
    const double down = static_cast<double>(profile.lineHeight) / steps.vertical;
    return steps.vertical + static_cast<int>(std::ceil(kLineBoxSpill / down));
}

size_t ProfileFitRows::Pixel(int u, int v) const
{
    return static_cast<size_t>(v + kLineBoxSpill) * m_lineWidth + static_cast<size_t>(u + m_margin);
}

void ProfileFitRows::BeginRow(int y)
{
    std::fill(m_painted.begin(), m_painted.end(), 0.0f);
    std::fill(m_residual.begin(), m_residual.end(), 0.0f);
    m_targetTaken = 0;
    m_cellsLeft = m_cellsInRow;
    for (int i = 0; i < m_lineTarget.limitCount; ++i)
        m_lineLeft[i] = m_lineTarget.limits[i].maximum;

    // The picture box-resized onto the line: every picture pixel goes to the line pixel it
    // falls in, and each line pixel aims at the mean of those.
    const double across = m_profile.advance[0] / m_steps.horizontal;
    const double down = static_cast<double>(m_profile.lineHeight) / m_steps.vertical;
    std::vector<float>& sum = m_pictureSum;
    std::vector<float>& count = m_pictureCount;
    std::fill(sum.begin(), sum.end(), 0.0f);
    std::fill(count.begin(), count.end(), 0.0f);
    const int firstRow = y - static_cast<int>(std::ceil(kLineBoxSpill / down));
    const int lastRow = y + ProfileFitRowsRead(m_steps, m_profile);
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
    for (size_t p = 0; p < m_target.size(); ++p)
        m_target[p] = count[p] > 0 ? sum[p] / count[p] : 0.0f;
}

void ProfileFitRows::TakeTarget(int from, int to)
{
    from = std::max(from, m_targetTaken);
    to = std::min(to, m_lineWidth);
    if (to <= from)
        return;
    const int width = to - from;
    m_change.resize(static_cast<size_t>(width) * m_lineHeight);
    for (int v = 0; v < m_lineHeight; ++v)
        for (int u = 0; u < width; ++u)
            m_change[static_cast<size_t>(v) * width + u] = -m_target[static_cast<size_t>(v) * m_lineWidth + from + u];
    SpreadError(m_change.data(), from, 0, width, m_lineHeight);
    m_targetTaken = to;
}

void ProfileFitRows::SpreadError(const float* change, int left, int top, int width, int height)
{
    // Left, top, width and height in array pixels; the kernel is separable: across, then down.
    const int r = m_kernelRadius;
    const int spreadLeft = std::max(0, left - r);
    const int spreadRight = std::min(m_lineWidth, left + width + r);
    const int spreadWidth = spreadRight - spreadLeft;
    if (spreadWidth <= 0)
        return;
    m_spread.assign(static_cast<size_t>(spreadWidth) * height, 0.0f);
    for (int dy = 0; dy < height; ++dy) {
        float* out = &m_spread[static_cast<size_t>(dy) * spreadWidth];
        for (int dx = 0; dx < width; ++dx) {
            const float c = change[dy * width + dx];
            if (c == 0)
                continue;
            const int u = left + dx;
            for (int k = std::max(spreadLeft, u - r); k < std::min(spreadRight, u + r + 1); ++k)
                out[k - spreadLeft] += c * m_kernel[static_cast<size_t>(std::abs(k - u))];
        }
    }
    for (int dy = 0; dy < height; ++dy) {
        const int v = top + dy;
        const float* in = &m_spread[static_cast<size_t>(dy) * spreadWidth];
        for (int w = std::max(0, v - r); w < std::min(m_lineHeight, v + r + 1); ++w) {
            const float weight = m_kernel[static_cast<size_t>(std::abs(w - v))];
            float* out = &m_residual[static_cast<size_t>(w) * m_lineWidth + spreadLeft];
            for (int k = 0; k < spreadWidth; ++k)
                out[k] += weight * in[k];
        }
    }
}

float ProfileFitRows::Paint(const uint8_t* ink, int left, int top, int width, int height, float selfEnergy,
                            bool apply)
{
    // In array pixels, clipped to the line and its margins.
    const int x0 = std::max(0, left + m_margin);
    const int y0 = std::max(0, top + kLineBoxSpill);
    const int x1 = std::min(m_lineWidth, left + m_margin + width);
    const int y1 = std::min(m_lineHeight, top + kLineBoxSpill + height);
    if (x1 <= x0 || y1 <= y0)
        return 0.0f;
    const int w = x1 - x0;
    if (apply)
        m_change.assign(static_cast<size_t>(w) * (y1 - y0), 0.0f);
    float along = 0;  // the change against the residual
    float added = 0;  // ink the change adds
    float offered = 0; // ink the glyph brings
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = ink + (y - top - kLineBoxSpill) * width + (x0 - left - m_margin);
        const size_t p0 = static_cast<size_t>(y) * m_lineWidth;
        for (int x = 0; x < w; ++x) {
            if (row[x] == 0)
                continue;
            const size_t p = p0 + static_cast<size_t>(x0 + x);
            const float a = row[x] / 255.0f;
            const float before = m_painted[p];
            const float change = std::min(1.0f, before + a) - before;
            along += change * m_residual[p];
            added += change;
            offered += a;
            if (apply) {
                m_painted[p] = before + change;
                m_change[static_cast<size_t>(y - y0) * w + x] = change;
            }
        }
    }
    if (apply)
        SpreadError(m_change.data(), x0, y0, w, y1 - y0);
    if (offered <= 0)
        return 0.0f;
    // The error is the blurred difference squared: adding d changes it by 2 d.r + d.K.d, the
    // last taken from the whole glyph's, scaled by how much of its ink still adds.
    const float share = added / offered;
    return -(2.0f * along + selfEnergy * share * share);
}

int ProfileFitRows::MarksTheLineAllows(wchar_t fill)
{
    if (fill != m_costFill) {
        m_costFill = fill;
        wxString cell(fill);
        for (int n = 0; n <= kMostMarksOnABase; ++n) {
            for (int i = 0; i < m_lineTarget.limitCount; ++i)
                m_cellLength[i][n] = MeasureText(cell, m_lineTarget.limits[i].unit);
            cell += GlyphFootprintMark(0);
        }
    }
    int allowed = m_mostMarks;
    const long cellsLeft = std::max(1, m_cellsLeft);
    for (int i = 0; i < m_lineTarget.limitCount; ++i) {
        const long bare = m_cellLength[i][0];
        const long share = std::max(bare, 2 * m_lineLeft[i] / cellsLeft);
        const long most = std::min(share, m_lineLeft[i] - (cellsLeft - 1) * bare);
        while (allowed > 0 && m_cellLength[i][allowed] > most)
            --allowed;
    }
    return allowed;
}

void ProfileFitRows::SpendOnLine(int marks)
{
    for (int i = 0; i < m_lineTarget.limitCount; ++i)
        m_lineLeft[i] -= m_cellLength[i][marks];
    --m_cellsLeft;
}

size_t ProfileFitRows::FitCell(int x, wchar_t fill, wchar_t* out)
{
    const int column = x / m_steps.horizontal;
    // Cells are laid out at the full stop's advance whatever the fill.
    const int origin = static_cast<int>(std::lround(column * m_profile.advance[0]));
    const int next = static_cast<int>(std::lround((column + 1) * m_profile.advance[0]));
    TakeTarget(0, next + m_margin);
    // Only a full stop paints the base character the marks were measured on.
    if (fill == L'.')
        Paint(m_profile.baseInk, origin + m_profile.baseLeft, m_profile.baseTop, m_profile.baseWidth,
              m_profile.baseHeight, m_baseSelfEnergy, true);

    int stack[kMostMarksOnABase];
    StackOffset offsets[kMostMarksOnABase];
    int count = 0;
    const int mostMarks = MarksTheLineAllows(fill);
    while (count < mostMarks) {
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
            const float gain = Paint(mark.ink, origin + mark.left + offset.x, top, mark.width, mark.height,
                                     m_markSelfEnergy[m], false);
            if (gain > bestGain) {
                bestGain = gain;
                best = m;
                bestOffset = offset;
            }
        }
        if (best < 0)
            break;
        const MeasuredMark& mark = m_profile.marks[best];
        Paint(mark.ink, origin + mark.left + bestOffset.x, mark.top + bestOffset.y, mark.width, mark.height,
              m_markSelfEnergy[best], true);
        stack[count] = best;
        offsets[count] = bestOffset;
        ++count;
    }

    SpendOnLine(count);
    // Written in the order renderers place them (the order of each side stays).
    std::stable_sort(stack, stack + count, [](int a, int b) { return CombiningClass(a) < CombiningClass(b); });
    size_t length = 0;
    out[length++] = fill;
    for (int k = 0; k < count; ++k)
        out[length++] = GlyphFootprintMark(stack[k]);
    return length;
}
