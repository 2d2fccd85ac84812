// A picture that can be used while it is still being decoded. A picture of a format with a
// row decoder (format_entry.h: a JPEG other than CMYK and YCCK ones, a PNG without
// transparency or interlacing), stored upright, is only checked and sized when opened; Decode(), run on a
// thread of the caller's choice, then fills it from the top while the rows already
// announced by Feed() may be read elsewhere. Every other picture is loaded completely when
// opened, exactly as LoadPictureFromMemory loads it. Either way the pixels, the checks and
// the messages are those of the loaders in picture_loading.h, and the header is read once.
#pragma once

#include <memory>
#include <string>

#include "picture/data_shortfall.h"
#include "picture/picture_header.h"
#include "picture/picture_loading.h"
#include "common/row_feed.h"

class RowDecoder;

class ArrivingPicture {
public:
    // `name` is what messages call the picture. `header`, when given, is the header already
    // read from `bytes` (format_recognition.h); otherwise it is read here.
    ArrivingPicture(std::string bytes, const wxString& name, const PictureLimits& limits = PictureLimits(),
                    const PictureHeader* header = nullptr);
    ~ArrivingPicture();
    ArrivingPicture(const ArrivingPicture&) = delete;
    ArrivingPicture& operator=(const ArrivingPicture&) = delete;

    // The picture as far as it is known. When it is not IsOk(), that is final. When it is,
    // the image has its final size, and its rows are final as far as Feed() announces (all
    // of them when Feed() is null).
    const PictureLoadResult& Result() const { return m_result; }
    // The image of Result(), for changes to a picture that is complete.
    wxImage& Image() { return m_result.image; }
    // The rows announced so far, or null when nothing is left to decode.
    RowFeed* Feed() { return m_feed.get(); }

    // Decodes what is left; returns at once when nothing is. Call once, from one thread.
    void Decode();
    // Once Decode() has returned: the final result. A decoding that failed half-way turns it
    // into the loaders' failure for a picture that cannot be decoded.
    PictureLoadResult Finish();

private:
    void Open(const PictureLimits& limits, const PictureHeader* header);
    void ReleaseBytes();

    std::string m_bytes;
    wxString m_name;
    PictureLoadResult m_result;
    std::unique_ptr<RowDecoder> m_decoder;
    std::unique_ptr<RowFeed> m_feed;
    bool m_decodingFailed = false;
    // What the file lacked of the picture's data, as the row decoder found it.
    DataShortfall m_shortfall;
};
