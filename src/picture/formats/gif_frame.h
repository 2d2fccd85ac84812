// Decoding the first frame of a GIF with giflib, from the decoder input that the header
// reader builds (gif_format.h): the file cut down to that frame, with a data stream
// that ends in a terminator even when the file is cut short inside it.
//
// The picture is the frame's own size (its place on the logical screen is not used), each
// pixel the colour its index names in the frame's colour table (local, else global);
// indices past the table, or a frame with no table at all, give black. A transparent
// index is marked as the library's GIF handler marks it: its pixels become magenta
// (255, 0, 255), the mask colour, and any opaque magenta of the table becomes
// (255, 0, 254) so that it stays visible.
//
// Data that stops before the frame is full (the file is cut short, or the data ends or
// breaks early) leaves pixels that nothing decoded. In a frame stored row by row they are
// white. In an interlaced frame a missing pixel takes the pixel of the row above it from
// an earlier pass (the row the pass that stopped would have refined), as a progressive
// display shows it; a pixel with no such row is white. A picture whose data decodes to
// no pixel at all is not decoded.
#pragma once

#include <cstdint>

#include <wx/image.h>

class DecoderInput;

enum class GifDecodeStatus { Ok, Broken, OutOfMemory };

struct GifFrame {
    wxImage image;
    int64_t pixels = 0;        // width times height
    int64_t decodedPixels = 0; // the ones the data filled
};

// Decodes the first frame of the GIF in `input`, which must be `width` x `height` pixels
// (the size that was checked against the limits); Broken when it is not, or when giflib
// cannot read the file's structure or decodes no pixel.
GifDecodeStatus DecodeGifFrame(DecoderInput& input, int64_t width, int64_t height, GifFrame& frame);
