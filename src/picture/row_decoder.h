// A decoder that fills a picture from the top, straight into its RGB pixel buffer, and
// announces the rows to a row feed as they become final (arriving_picture.h runs it).
#pragma once

#include "picture/data_shortfall.h"

class RowFeed;

class RowDecoder {
public:
    virtual ~RowDecoder() = default;

    // Reads the header and prepares the decoding. False when the header cannot be read or
    // the picture is of a kind the decoder leaves to the library's handler. Call once.
    bool Start();
    // After a successful Start(): the picture's size; 0 before.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // After Start(): decodes every row into `rgb` (Height() rows of Width() * 3 bytes) and
    // announces them to `feed` as they are done; the last rows are announced only once the
    // whole file has been read without error. On error, calls feed.Fail() and returns
    // false. Call at most once.
    bool DecodeInto(unsigned char* rgb, RowFeed& feed);

    // After a DecodeInto() that succeeded: what the file lacked of the picture's data, which
    // the decoder filled in.
    virtual DataShortfall Shortfall() const { return DataShortfall(); }

protected:
    // Reads the header; on success gives the picture's size, both sides above 0.
    virtual bool ReadHeader(int& width, int& height) = 0;
    // Decodes the rows into `rgb`, announcing those before the last batch as they are done.
    // False on error.
    virtual bool DecodeRows(unsigned char* rgb, RowFeed& feed) = 0;

private:
    bool m_startTried = false;
    bool m_used = false;
    int m_width = 0;
    int m_height = 0;
};
