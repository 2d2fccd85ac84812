// Where the crop of a picture frame lies on the image pane's view of the picture (the
// whole picture turned and mirrored, scaled to the view), and back: the pane draws and
// drags the crop in the view's pixels, the frame keeps it in the picture's.
#pragma once

#include <wx/gdicmn.h>

#include "engine/picture_frame.h"

// The crop of `frame` on a view of `view` size of the whole picture (of `picture` size)
// turned and mirrored by `frame`; empty when the frame crops nothing.
wxRect CropOnView(const PictureFrame& frame, const wxSize& picture, const wxSize& view);

// The crop, in the picture's pixels, that `shown` (a rectangle on such a view, clipped to
// it) marks; empty when nothing of it lies on the view.
wxRect CropFromView(const wxRect& shown, const PictureFrame& frame, const wxSize& picture, const wxSize& view);

// `frame` with its crop in the pixels of a scaled copy of the picture, of `copy` size
// (the copy's pixels that the crop touches).
PictureFrame FrameOnCopy(const PictureFrame& frame, const wxSize& picture, const wxSize& copy);
