// Decoding a JPEG picture row by row, straight into a pixel buffer, with the system's JPEG
// library and the settings of the wxWidgets JPEG handler (RGB output, the library's
// defaults otherwise): the pixels are exactly those wxImage::LoadFile gives, but rows can be
// used while later ones are still being decoded, and no row is copied on the way.
#pragma once

#include <cstddef>
#include <memory>

#include "picture/row_decoder.h"

class JpegRowDecoder : public RowDecoder {
public:
    // `data` must stay alive and unchanged while the decoder is used.
    JpegRowDecoder(const unsigned char* data, size_t size);
    ~JpegRowDecoder() override;
    JpegRowDecoder(const JpegRowDecoder&) = delete;
    JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;

private:
    // False also for a picture stored as CMYK or YCCK, which only the library handler's
    // own colour conversion turns into the pixels it gives.
    bool ReadHeader(int& width, int& height) override;
    bool DecodeRows(unsigned char* rgb, RowFeed& feed) override;

    struct State;
    std::unique_ptr<State> m_state;
};
