// The part of a picture that is converted, and which way up: a crop rectangle in the
// picture's pixels, then quarter turns clockwise, then a left-right mirror. The picture is
// the one read (its own orientation already applied). Written once for the run, the
// reading preview, the window and the command line.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

struct PictureFrame {
    wxRect crop;          // in the picture's pixels; empty: the whole picture
    int quarterTurns = 0; // clockwise, 0..3
    bool mirror = false;  // left-right, after the turns

    // Nothing is cropped, turned or mirrored: the picture is converted as it is.
    bool IsNone() const { return crop.IsEmpty() && quarterTurns == 0 && !mirror; }
};

// Turns count modulo four. Inline: the settings' comparison needs nothing else of this.
inline bool operator==(const PictureFrame& a, const PictureFrame& b)
{
    return a.crop == b.crop && ((a.quarterTurns % 4) + 4) % 4 == ((b.quarterTurns % 4) + 4) % 4 && a.mirror == b.mirror;
}
inline bool operator!=(const PictureFrame& a, const PictureFrame& b) { return !(a == b); }

// The crop of `frame` clipped to a `width` x `height` picture: the whole picture when
// the crop is empty or does not overlap it.
wxRect CropArea(int width, int height, const PictureFrame& frame);

// The size of the framed picture of a `width` x `height` picture: the crop's, with its
// sides swapped by an odd number of turns. Every size figure counts with it.
wxSize FramedSize(int width, int height, const PictureFrame& frame);

// `picture` cropped, turned and mirrored as `frame` says, alpha and mask kept; the
// picture itself (no copy) when the frame is none.
wxImage FramedPicture(const wxImage& picture, const PictureFrame& frame);

// `rect`, in the pixels of a picture of `picture` size, where it lands once the whole
// picture is turned and mirrored by `frame` (its crop aside): what the window shows.
wxRect ShownRect(const wxRect& rect, const wxSize& picture, const PictureFrame& frame);
// The inverse: `shown`, a rectangle on the turned and mirrored whole picture, in the
// picture's own pixels.
wxRect PictureRect(const wxRect& shown, const wxSize& picture, const PictureFrame& frame);

// `frame` with what it shows turned clockwise by `quarterTurns` (negative: anticlockwise);
// the crop stays on the same part of the picture. A mirrored picture turns the other way
// under the mirror, so that what is shown turns as asked.
PictureFrame TurnedClockwise(const PictureFrame& frame, int quarterTurns);
