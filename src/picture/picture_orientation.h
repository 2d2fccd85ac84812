// How a picture is stored against how it is shown: the eight orientations of the
// Orientation field (1 to 8) that JPEG, PNG and WebP files carry in their EXIF data and
// TIFF files in their first directory. A decoder gives the pixels as stored; turning them
// by the orientation gives the picture as it is shown, the one that is converted.
#pragma once

#include <wx/image.h>

// The stored picture as it is (1), mirrored left to right (2), turned half a turn (3),
// mirrored top to bottom (4), mirrored along its main diagonal (5), turned a quarter turn
// clockwise (6), mirrored along its other diagonal (7), turned a quarter turn
// anticlockwise (8).
constexpr int kUpright = 1;

// True for 1 to 8; any other value of the field is taken as 1.
bool IsOrientation(int orientation);

// True for the orientations whose shown picture has the stored one's width as its height
// (5 to 8).
bool SwapsSides(int orientation);

// The stored pixel shown at (x, y) of the shown picture, for a stored picture of `width`
// x `height` pixels.
struct StoredPixel {
    int x;
    int y;
};
StoredPixel StoredPixelShownAt(int orientation, int width, int height, int x, int y);

// `stored` turned by `orientation`, alpha included; `stored` itself for 1. Throws
// std::bad_alloc when the memory for the turned picture cannot be had.
wxImage ShownPicture(const wxImage& stored, int orientation);
