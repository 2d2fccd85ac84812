// Reading the picture to convert: a file or standard input, its format found from its
// bytes, and the pixels the window would convert for it. The library's own log messages
// are kept quiet; a failure comes back as one line of text naming the problem.
#pragma once

#include <istream>
#include <string>

#include <wx/image.h>

struct PictureLoad {
    wxImage image; // IsOk() when loaded
    std::string error;
};

// Reads `path`, or `standardInput` when the path is "-", and decodes it.
PictureLoad LoadPicture(const std::string& path, std::istream& standardInput);

// Decodes picture bytes of any format the loader reads; `name` (a path, or "standard input")
// is named in the error text.
PictureLoad DecodePicture(const std::string& bytes, const std::string& name);

// The window converts its shown bitmap, not the decoded image. On wxGTK the two have the
// same pixels and alpha, except that the pixels of a mask colour (transparent GIF or XPM
// pixels, say) come back as (1, 2, 3) with that as the mask colour; this makes the same
// change to `image`.
void MatchWindowBitmap(wxImage& image);
