// A decoder that fills a picture from the top, straight into its RGB pixel buffer, and
// announces the rows to a row feed as they become final (arriving_picture.h runs it).
#pragma once

class RowFeed;

class RowDecoder {
public:
    virtual ~RowDecoder() = default;

    // Reads the header and prepares the decoding. False when the header cannot be read or
    // the picture is of a kind the decoder leaves to the library's handler.
    virtual bool Start() = 0;
    // After a successful Start(): the picture's size.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // After Start(): decodes every row into `rgb` (Height() rows of Width() * 3 bytes) and
    // announces them to `feed` as they are done; the last rows are announced only once the
    // whole file has been read without error. On error, calls feed.Fail() and returns
    // false. Call at most once.
    virtual bool DecodeInto(unsigned char* rgb, RowFeed& feed) = 0;
};
