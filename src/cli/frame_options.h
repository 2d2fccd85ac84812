// The command line's words for the part of the picture converted and which way up:
// --crop WxH+X+Y, --rotate 90|180|270, --mirror (see PictureFrame).
#pragma once

#include <string>

#include <wx/gdicmn.h>

#include "engine/picture_frame.h"

// Reads `value` of --crop, "WxH+X+Y" (W and H from 1, X and Y from 0, in pixels of the
// picture as shown), into `frame`; the problem in the command line's words, naming
// `option`, or empty.
std::string ReadCrop(const std::string& option, const std::string& value, PictureFrame& frame);

// Reads `value` of --rotate, 90, 180 or 270 degrees clockwise, into `frame`; the problem
// or empty.
std::string ReadRotation(const std::string& option, const std::string& value, PictureFrame& frame);

// Why the crop of `frame` cannot be taken from a picture of `picture` size (it lies
// wholly outside it); empty when it can or there is none. A crop that reaches past the
// picture is clipped to it.
std::string CropProblem(const wxSize& picture, const PictureFrame& frame);
