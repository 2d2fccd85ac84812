// Decoding a PNG picture row by row, straight into a pixel buffer, with the system's PNG
// library and the settings of the wxWidgets PNG handler (palette and grey expanded to RGB,
// 16-bit samples cut to 8, no gamma correction): the pixels are exactly those
// wxImage::LoadFile gives, but rows can be used while later ones are still being decoded.
//
// Only pictures that the handler gives as plain RGB are taken: grey, RGB and palette
// pictures without an alpha channel or a transparency chunk, stored without interlacing.
// For a picture with transparency the handler keeps an alpha channel only when some pixel
// is not opaque, which is known once the last row is read; an interlaced picture has no
// final row before its last pass.
#pragma once

#include <cstddef>
#include <memory>

#include "picture/row_decoder.h"

class PngRowDecoder : public RowDecoder {
public:
    // `data` must stay alive and unchanged while the decoder is used. With `releaseRead`,
    // the caller drops `data` once the decoding is over, and the pages that DecodeInto has
    // read are given back to the system on the way (they read as zeros afterwards).
    PngRowDecoder(const unsigned char* data, size_t size, bool releaseRead = false);
    ~PngRowDecoder() override;
    PngRowDecoder(const PngRowDecoder&) = delete;
    PngRowDecoder& operator=(const PngRowDecoder&) = delete;

private:
    // Reads the chunks up to the pixel data. False also for a picture with transparency
    // or interlacing (see above).
    bool ReadHeader(int& width, int& height) override;
    bool DecodeRows(unsigned char* rgb, RowFeed& feed) override;

    struct State;
    std::unique_ptr<State> m_state;
};
