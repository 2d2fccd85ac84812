// Dragging the crop rectangle on the image pane, in the pixels of the image shown: a press
// on a handle (an edge or a corner) moves those edges, a press inside moves the whole
// rectangle, a press elsewhere draws a new one. The rectangle stays on the image.
#pragma once

#include <wx/cursor.h>
#include <wx/gdicmn.h>

// How far from an edge, in pixels, a press still takes it.
constexpr int kCropHandleReach = 6;

class CropDrag {
public:
    // A press at `at` on an image of `image` size that shows `crop` (empty: none).
    CropDrag(const wxRect& crop, const wxPoint& at, const wxSize& image);

    // The rectangle with the pointer at `at`.
    wxRect At(const wxPoint& at) const;
    // A new rectangle too small to be meant (a click rather than a drag).
    bool IsClick(const wxPoint& at) const;

private:
    wxRect m_crop;
    wxPoint m_start;
    wxSize m_image;
    int m_edges = 0;     // the edges a handle moves
    bool m_move = false; // the whole rectangle moves
};

// The pointer's shape over `at` with `crop` shown: the arrows of a handle, the cross of a
// move inside, otherwise the cross of drawing a new one.
wxStockCursor CropCursorAt(const wxRect& crop, const wxPoint& at);
