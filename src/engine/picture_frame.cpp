/*
 * Maps between a picture and its framed view: FramedPicture moves pixels, while ShownRect and
 * PictureRect move rectangles, applying turns one quarter at a time then the mirror, and undoing
 * the mirror first.
 */
#include "engine/picture_frame.h"

namespace {

int Quarter(int turns)
{
    // Brings any count into 0..3, negatives too: -1 becomes 3, 5 becomes 1.
    return ((turns % 4) + 4) % 4;
}

// `rect` on a picture of `size` once the picture is turned a quarter clockwise: pixel
// (x, y) goes to (height - 1 - y, x).
wxRect TurnedQuarter(const wxRect& rect, const wxSize& size)
{
    // Example on a 4 x 3 picture: rect (0, 0, 1, 1) goes to (2, 0, 1, 1), as pixel (0, 0) goes to
    // (2, 0).
    return wxRect(size.y - rect.y - rect.height, rect.x, rect.height, rect.width);
}

wxSize Turned(const wxSize& size, int turns)
{
    return turns % 2 ? wxSize(size.y, size.x) : size;
}

wxRect Turned(wxRect rect, wxSize size, int turns)
{
    for (int i = 0; i < turns; ++i) {
        rect = TurnedQuarter(rect, size);
        // Each further quarter works on the already turned picture, whose sides are swapped.
        size = wxSize(size.y, size.x);
    }
    return rect;
}

wxRect Mirrored(const wxRect& rect, const wxSize& size)
{
    return wxRect(size.x - rect.x - rect.width, rect.y, rect.width, rect.height);
}

} // namespace

wxRect CropArea(int width, int height, const PictureFrame& frame)
{
    const wxRect whole(0, 0, width, height);
    if (frame.crop.IsEmpty() || !whole.Intersects(frame.crop))
        return whole;
    return whole.Intersect(frame.crop);
}

wxSize FramedSize(int width, int height, const PictureFrame& frame)
{
    return Turned(CropArea(width, height, frame).GetSize(), Quarter(frame.quarterTurns));
}

wxImage FramedPicture(const wxImage& picture, const PictureFrame& frame)
{
    if (!picture.IsOk() || frame.IsNone())
        return picture;
    const wxRect area = CropArea(picture.GetWidth(), picture.GetHeight(), frame);
    // A sub-image is made only when the crop actually cuts something off.
    wxImage framed = area.GetSize() == picture.GetSize() ? picture : picture.GetSubImage(area);
    switch (Quarter(frame.quarterTurns)) {
    case 1:
        framed = framed.Rotate90(true);
        break;
    case 2:
        framed = framed.Rotate180();
        break;
    case 3:
        framed = framed.Rotate90(false);
        break;
    default:
        break;
    }
    if (frame.mirror)
        framed = framed.Mirror(true);
    return framed;
}

wxRect ShownRect(const wxRect& rect, const wxSize& picture, const PictureFrame& frame)
{
    const int turns = Quarter(frame.quarterTurns);
    const wxRect turned = Turned(rect, picture, turns);
    return frame.mirror ? Mirrored(turned, Turned(picture, turns)) : turned;
}

wxRect PictureRect(const wxRect& shown, const wxSize& picture, const PictureFrame& frame)
{
    const int turns = Quarter(frame.quarterTurns);
    const wxSize turnedSize = Turned(picture, turns);
    // The mirror is its own inverse and was applied last, so it is undone first on the turned
    // size.
    const wxRect turned = frame.mirror ? Mirrored(shown, turnedSize) : shown;
    // Four quarter turns bring a picture back: the rest of them undo the frame's.
    return Turned(turned, turnedSize, (4 - turns) % 4);
}

PictureFrame TurnedClockwise(const PictureFrame& frame, int quarterTurns)
{
    PictureFrame turned = frame;
    // Example: a mirrored frame with one turn, turned clockwise once, ends with no turns.
    turned.quarterTurns = Quarter(frame.quarterTurns + (frame.mirror ? -quarterTurns : quarterTurns));
    return turned;
}
