// Reading the picture to convert: a file or standard input, its format found from its
// bytes, and the pixels the window would convert for it. The library's own log messages
// are kept quiet; a failure comes back as one line of text naming the problem.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include <wx/image.h>

#include "picture/arriving_picture.h"

// A picture read for conversion: `picture` when the bytes were read and the picture passed
// the loader's checks (a JPEG may still be waiting to be decoded row by row), or the
// problem in one line.
struct PictureOpening {
    std::unique_ptr<ArrivingPicture> picture;
    std::string error;
};

// Reads `path`, or `standardInput` when the path is "-", and opens the picture. A picture
// that is already decoded has been given the pixels the window would convert
// (MatchWindowBitmap).
PictureOpening OpenPicture(const std::string& path, std::istream& standardInput);

// The window converts its shown bitmap, not the decoded image. On wxGTK the two have the
// same pixels and alpha, except that the pixels of a mask colour (transparent GIF or XPM
// pixels, say) come back as (1, 2, 3) with that as the mask colour; this makes the same
// change to `image`.
void MatchWindowBitmap(wxImage& image);
