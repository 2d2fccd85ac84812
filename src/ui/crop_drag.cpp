/*
 * Handles dragging the crop rectangle on the image. A CropDrag is built at the press and keeps the
 * crop, the pressed point clamped onto the image, and which edge handles lie within reach. At maps
 * each later pointer position to a rectangle in one of three ways: moving the whole crop, dragging
 * the grabbed edges, or drawing a fresh rectangle from the start point. IsClick tells apart a
 * press that drew almost nothing. CropCursorAt uses the same edge test to choose the cursor.
 */
#include "ui/crop_drag.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Bit flags, so a corner is two bits: left and top is 3.
constexpr int kLeft = 1, kTop = 2, kRight = 4, kBottom = 8;

// The edges of `crop` whose handles are within reach of `at`.
int EdgesAt(const wxRect& crop, const wxPoint& at)
{
    if (crop.IsEmpty())
        return 0;
    const int right = crop.x + crop.width;
    const int bottom = crop.y + crop.height;
    // The handle band reaches kCropHandleReach beyond the rectangle, so corner handles can be
    // grabbed just outside it.
    const bool acrossRows = at.y >= crop.y - kCropHandleReach && at.y <= bottom + kCropHandleReach;
    const bool acrossColumns = at.x >= crop.x - kCropHandleReach && at.x <= right + kCropHandleReach;
    int edges = 0;
    // When the crop is narrower than twice the reach, left wins over right through the else; top
    // wins over bottom in the same way.
    if (acrossRows && std::abs(at.x - crop.x) <= kCropHandleReach)
        edges |= kLeft;
    else if (acrossRows && std::abs(at.x - right) <= kCropHandleReach)
        edges |= kRight;
    if (acrossColumns && std::abs(at.y - crop.y) <= kCropHandleReach)
        edges |= kTop;
    else if (acrossColumns && std::abs(at.y - bottom) <= kCropHandleReach)
        edges |= kBottom;
    return edges;
}

wxPoint OnImage(const wxPoint& at, const wxSize& image)
{
    // Clamps inclusively to the image size, so a rectangle can end exactly on the image's right or
    // bottom edge.
    return wxPoint(std::clamp(at.x, 0, image.x), std::clamp(at.y, 0, image.y));
}

wxRect Between(int left, int top, int right, int bottom)
{
    // Normalises a drag past the opposite edge: left 50 with right 20 gives x 20, width 30.
    return wxRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
}

} // namespace

CropDrag::CropDrag(const wxRect& crop, const wxPoint& at, const wxSize& image)
    : m_crop(crop), m_start(OnImage(at, image)), m_image(image), m_edges(EdgesAt(crop, at))
{
    // A press counts as a move only when it is inside the crop and away from every handle.
    m_move = m_edges == 0 && !crop.IsEmpty() && crop.Contains(at);
}

wxRect CropDrag::At(const wxPoint& pointer) const
{
    const wxPoint at = OnImage(pointer, m_image);
    if (m_move) {
        // Keeps the moved crop inside the image. With crop x 10 and width 30 on an image 100 wide,
        // dx stays within -10 to 60.
        const int dx = std::clamp(at.x - m_start.x, -m_crop.x, m_image.x - m_crop.x - m_crop.width);
        const int dy = std::clamp(at.y - m_start.y, -m_crop.y, m_image.y - m_crop.y - m_crop.height);
        return wxRect(m_crop.x + dx, m_crop.y + dy, m_crop.width, m_crop.height);
    }
    if (m_edges == 0)
        return Between(m_start.x, m_start.y, at.x, at.y);
    int left = m_crop.x, top = m_crop.y, right = m_crop.x + m_crop.width, bottom = m_crop.y + m_crop.height;
    if (m_edges & kLeft)
        left = at.x;
    if (m_edges & kRight)
        right = at.x;
    if (m_edges & kTop)
        top = at.y;
    if (m_edges & kBottom)
        bottom = at.y;
    return Between(left, top, right, bottom);
}

bool CropDrag::IsClick(const wxPoint& at) const
{
    const wxRect rect = At(at);
    // Only a fresh rectangle can be a click: one under 3 pixels in either direction.
    return !m_move && m_edges == 0 && (rect.width < 3 || rect.height < 3);
}

wxStockCursor CropCursorAt(const wxRect& crop, const wxPoint& at)
{
    switch (EdgesAt(crop, at)) {
    case kLeft:
    case kRight:
        return wxCURSOR_SIZEWE;
    case kTop:
    case kBottom:
        return wxCURSOR_SIZENS;
    case kLeft | kTop:
    case kRight | kBottom:
        return wxCURSOR_SIZENWSE;
    case kRight | kTop:
    case kLeft | kBottom:
        return wxCURSOR_SIZENESW;
    default:
        // Inside the crop shows the move cursor; outside, the cross for drawing a new one.
        return !crop.IsEmpty() && crop.Contains(at) ? wxCURSOR_SIZING : wxCURSOR_CROSS;
    }
}
