// Decoding with the library's own image handlers (wxImage::LoadFile), for the formats that
// it reads well once their headers are checked: the decoder input (picture_header.h) is
// handed over as a seekable stream, the handler's log messages are kept quiet, and a
// failure or a lack of memory comes back as the usual sentence.
#pragma once

#include <wx/image.h>

#include "picture/format_entry.h"
#include "picture/picture_result.h"

PictureLoadResult DecodeWithImageHandler(const PictureToDecode& picture, wxBitmapType type);
