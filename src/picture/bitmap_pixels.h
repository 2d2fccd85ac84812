// The pixels a picture is converted with. The window once converted its shown bitmap
// rather than the decoded image; on wxGTK the two have the same pixels and alpha, except
// that the pixels of a mask colour (transparent GIF or XPM pixels, say) come back as
// (1, 2, 3) with that as the mask colour. Every opened picture gets the same change, so
// documents stay as they were and both front ends convert the same pixels.
#pragma once

#include <wx/image.h>

void MatchWindowBitmap(wxImage& image);
