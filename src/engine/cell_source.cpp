/*
 * Presents a picture as a wider, taller page whose margins are white (255 in every channel). Cells
 * and rows lying wholly on the picture are read in place; those reaching a margin are copied into
 * caller-owned scratch that is filled with white first.
 */
#include "engine/cell_source.h"

#include <algorithm>
#include <cstring>

CellSource::CellSource(const wxImage& picture, int leftMargin, int rightMargin, int bottomMargin)
    : m_data(picture.GetData()), m_pictureWidth(picture.GetWidth()), m_pictureHeight(picture.GetHeight()),
      m_pictureStride(static_cast<size_t>(picture.GetWidth()) * 3), m_left(leftMargin),
      m_width(picture.GetWidth() + leftMargin + rightMargin), m_height(picture.GetHeight() + bottomMargin)
{
}

const unsigned char* CellSource::Cell(int x, int y, size_t& stride, Scratch& scratch) const
{
    const int px = x - m_left;
    // A cell wholly on the picture is read in place, at the picture's own stride.
    if (px >= 0 && px + kCellSize <= m_pictureWidth && y + kCellSize <= m_pictureHeight) {
        stride = m_pictureStride;
        return m_data + static_cast<size_t>(y) * m_pictureStride + static_cast<size_t>(px) * 3;
    }
    // Only columns from..to overlapping the picture are copied, for rows above its bottom; e.g. px
    // = -5 copies picture columns 0..14 to scratch columns 5..19.
    std::memset(scratch, 255, sizeof(Scratch));
    const int from = std::max(px, 0);
    const int to = std::min(px + kCellSize, m_pictureWidth);
    if (from < to) {
        const size_t bytes = static_cast<size_t>(to - from) * 3;
        const int rows = std::min(kCellSize, m_pictureHeight - y);
        for (int row = 0; row < rows; ++row) {
            std::memcpy(scratch + (row * kCellSize + (from - px)) * 3,
                        m_data + static_cast<size_t>(y + row) * m_pictureStride + static_cast<size_t>(from) * 3,
                        bytes);
        }
    }
    stride = kCellSize * 3;
    return scratch;
}

const unsigned char* CellSource::Row(int y, std::vector<unsigned char>& scratch) const
{
    // Clamping lets any index read a page row; bottom-margin rows come out all white.
    y = std::clamp(y, 0, std::max(m_height - 1, 0));
    // Without side margins, a picture row is the page row itself.
    if (m_width == m_pictureWidth && y < m_pictureHeight)
        return m_data + static_cast<size_t>(y) * m_pictureStride;
    scratch.assign(static_cast<size_t>(m_width) * 3, 255);
    if (y < m_pictureHeight) {
        std::memcpy(scratch.data() + static_cast<size_t>(m_left) * 3, m_data + static_cast<size_t>(y) * m_pictureStride,
                    m_pictureStride);
    }
    return scratch.data();
}
