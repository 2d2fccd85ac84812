// Everything checked before a picture is decoded, from its header alone: the format (known
// and read), the header (not damaged), the limits (picture_limits.h) and whether the file
// holds the picture's pixel data. The header is read once (format_recognition.h) and
// carried to the decoding.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "picture/picture_header.h"
#include "picture/picture_limits.h"
#include "picture/picture_result.h"

// Status Ok (with no image, and a warning when the file of `fileSize` bytes holds less pixel
// data than the picture needs) when the picture may be decoded; otherwise the refusal, one
// sentence naming `name`.
PictureLoadResult CheckPictureHeader(const PictureHeader& header, uint64_t fileSize, const wxString& name,
                                     const PictureLimits& limits);
