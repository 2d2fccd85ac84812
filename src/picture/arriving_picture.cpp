#include "picture/arriving_picture.h"

#include "common/huge_pages.h"
#include "picture/bitmap_pixels.h"
#include "picture/jpeg_rows.h"
#include "picture/png_rows.h"

namespace {

// The row decoder for pictures of `format`, or null when the format has none.
std::unique_ptr<RowDecoder> MakeRowDecoder(PictureFormat format, const std::string& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (format) {
    case PictureFormat::Jpeg: return std::make_unique<JpegRowDecoder>(data, bytes.size());
    // The bytes are dropped once decoded (ReleaseBytes): those read go back on the way.
    case PictureFormat::Png: return std::make_unique<PngRowDecoder>(data, bytes.size(), true);
    default: return nullptr;
    }
}

} // namespace

ArrivingPicture::ArrivingPicture(std::string bytes, const wxString& name, const PictureLimits& limits)
    : m_bytes(std::move(bytes)), m_name(name)
{
    Open(limits);
    if (!m_decoder)
        ReleaseBytes();
}

void ArrivingPicture::Open(const PictureLimits& limits)
{
    const wxString& name = m_name;
    const PictureLoadResult checked = CheckPictureInMemory(m_bytes.data(), m_bytes.size(), name, limits);
    std::unique_ptr<RowDecoder> decoder = checked.IsOk() ? MakeRowDecoder(checked.format, m_bytes) : nullptr;
    if (decoder) {
        if (decoder->Start()) {
            const int width = decoder->Width();
            const int height = decoder->Height();
            if (!PictureSizeAllowed(width, height, limits)) {
                m_result = PictureSizeRefused(name, checked.format, width, height, limits);
                return;
            }
            // Not cleared: the decoder writes every pixel before the row is announced.
            wxImage image;
            if (!image.Create(width, height, false)) {
                m_result = PictureOutOfMemory(name, checked.format);
                return;
            }
            AdviseHugePages(image.GetData(), static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
            m_result = checked;
            m_result.image = image;
            m_decoder = std::move(decoder);
            m_feed = std::make_unique<RowFeed>(height);
            return;
        }
        // Pictures the row decoder does not take are left to the library's handler, which
        // converts CMYK and keeps a PNG's transparency itself, and names any failure the
        // usual way.
    }
    if (!checked.IsOk()) {
        m_result = checked;
        return;
    }
    m_result = LoadPictureFromMemory(m_bytes.data(), m_bytes.size(), name, limits);
    MatchWindowBitmap(m_result.image);
}

ArrivingPicture::~ArrivingPicture() = default;

void ArrivingPicture::Decode()
{
    if (!m_decoder)
        return;
    m_decodingFailed = !m_decoder->DecodeInto(m_result.image.GetData(), *m_feed);
    m_decoder.reset();
    ReleaseBytes();
}

void ArrivingPicture::ReleaseBytes()
{
    std::string().swap(m_bytes);
}

PictureLoadResult ArrivingPicture::Finish()
{
    if (m_decodingFailed)
        return PictureDecodingFailed(m_name, m_result.format);
    return m_result;
}
