#include "picture/arriving_picture.h"

#include "common/huge_pages.h"
#include "picture/bitmap_pixels.h"
#include "picture/format_recognition.h"
#include "picture/format_table.h"
#include "picture/picture_check.h"
#include "picture/picture_messages.h"
#include "picture/picture_orientation.h"
#include "picture/row_decoder.h"

ArrivingPicture::ArrivingPicture(std::string bytes, const wxString& name, const PictureLimits& limits,
                                 const PictureHeader* header)
    : m_bytes(std::move(bytes)), m_name(name)
{
    Open(limits, header);
    if (!m_decoder)
        ReleaseBytes();
}

void ArrivingPicture::Open(const PictureLimits& limits, const PictureHeader* knownHeader)
{
    const wxString& name = m_name;
    MemoryByteSource source(m_bytes.data(), m_bytes.size());
    const PictureHeader header = knownHeader ? *knownHeader : ReadPictureHeader(source);
    const PictureLoadResult checked = CheckPictureHeader(header, m_bytes.size(), name, limits);
    const PictureFormatEntry& format = FormatEntry(checked.format);
    // The bytes are dropped once decoded (ReleaseBytes). A picture stored turned is
    // decoded whole and then turned: its first shown row may be its last stored one.
    std::unique_ptr<RowDecoder> decoder =
        checked.IsOk() && format.rowDecoder && header.orientation == kUpright
            ? format.rowDecoder(reinterpret_cast<const unsigned char*>(m_bytes.data()), m_bytes.size())
            : nullptr;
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
    m_result = DecodeCheckedPicture(source, name, limits, header, checked);
    MatchWindowBitmap(m_result.image);
}

ArrivingPicture::~ArrivingPicture() = default;

void ArrivingPicture::Decode()
{
    if (!m_decoder)
        return;
    m_decodingFailed = !m_decoder->DecodeInto(m_result.image.GetData(), *m_feed);
    if (!m_decodingFailed)
        m_shortfall = m_decoder->Shortfall();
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
    PictureLoadResult result = m_result;
    const wxString missing = ShortfallWarning(m_name, m_shortfall);
    if (!missing.empty())
        result.warning = missing;
    return result;
}
