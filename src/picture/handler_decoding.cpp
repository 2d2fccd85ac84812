/*
 * Feeds a picture's decoder input to the library's image handlers through a seekable stream.
 * PieceInputStream wraps a DecoderInput built from the source and the header's pieces, maps the
 * stream's reads, seeks and tells onto it, and records errors in the stream's state.
 * DecodeWithImageHandler makes sure the handlers are registered, quiets logging and loads through
 * the stream. It turns a failed load or std::bad_alloc into result sentences.
 */
#include "picture/handler_decoding.h"

#include <new>
#include <vector>

#include <wx/log.h>
#include <wx/stream.h>

#include "picture/decoder_input.h"
#include "picture/picture_messages.h"

namespace {

// The decoder input as a seekable stream, for the library's image handlers.
class PieceInputStream : public wxInputStream {
public:
    PieceInputStream(ByteSource& source, const std::vector<StreamPiece>& pieces) : m_input(source, pieces) {}

    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(m_input.Length()); }
    bool IsSeekable() const override { return true; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        // A failed input marks a read error; a short read without failure marks the end of the
        // stream.
        const size_t done = m_input.Read(buffer, size);
        if (m_input.Failed())
            m_lasterror = wxSTREAM_READ_ERROR;
        else if (done < size)
            m_lasterror = wxSTREAM_EOF;
        return done;
    }

    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override
    {
        wxFileOffset base = 0;
        // The target is relative to the start, the current position or the length. For example, -4
        // from the end of a 100-byte input gives 96. A negative target, or one the input refuses,
        // gives wxInvalidOffset.
        if (mode == wxFromCurrent)
            base = static_cast<wxFileOffset>(m_input.Position());
        else if (mode == wxFromEnd)
            base = static_cast<wxFileOffset>(m_input.Length());
        const wxFileOffset target = base + offset;
        if (target < 0 || !m_input.Seek(static_cast<uint64_t>(target)))
            return wxInvalidOffset;
        return target;
    }

    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_input.Position()); }

private:
    DecoderInput m_input;
};

void EnsureImageHandlers(wxBitmapType type)
{
    // All handlers are registered only when the one asked for is missing, so later calls find it
    // and register nothing.
    if (!wxImage::FindHandler(type))
        wxInitAllImageHandlers();
}

} // namespace

PictureLoadResult DecodeWithImageHandler(const PictureToDecode& picture, wxBitmapType type)
{
    EnsureImageHandlers(type);
    PictureLoadResult result;
    result.format = picture.format.format;
    try {
        // wxLogNull keeps log messages quiet for this scope, and clearing Load_Verbose keeps the
        // handler from reporting load problems itself.
        wxLogNull quiet;
        PieceInputStream stream(picture.source, picture.header.decoderInput);
        wxImage image;
        image.SetLoadFlags(image.GetLoadFlags() & ~wxImage::Load_Verbose);
        if (!image.LoadFile(stream, type) || !image.IsOk())
            return DecodingFailed(picture.name, picture.format);
        result.image = image;
    } catch (const std::bad_alloc&) {
        return OutOfMemory(picture.name, picture.format);
    }
    return result;
}
