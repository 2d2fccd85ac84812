// Decoding a JPEG picture row by row, straight into a pixel buffer, with the system's JPEG
// library and the settings of the wxWidgets JPEG handler (RGB output, the library's
// defaults otherwise): the pixels are exactly those wxImage::LoadFile gives, but rows can be
// used while later ones are still being decoded, and no row is copied on the way.
#pragma once

#include <cstddef>
#include <memory>

class RowFeed;

class JpegRowDecoder {
public:
    // `data` must stay alive and unchanged while the decoder is used.
    JpegRowDecoder(const unsigned char* data, size_t size);
    ~JpegRowDecoder();
    JpegRowDecoder(const JpegRowDecoder&) = delete;
    JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;

    // Reads the header and prepares the decoding. False when the header cannot be read, or
    // when the picture is stored as CMYK or YCCK, which only the library handler's own
    // colour conversion turns into the pixels it gives.
    bool Start();
    int Width() const;
    int Height() const;

    // After Start(): decodes every row into `rgb` (Height() rows of Width() * 3 bytes) and
    // announces them to `feed` as they are done; the last rows are announced only once the
    // whole file has been read without error. On error, calls feed.Fail() and returns
    // false. Call at most once.
    bool DecodeInto(unsigned char* rgb, RowFeed& feed);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
