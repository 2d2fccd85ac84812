#include "picture/picture_loading.h"

#include "picture/heif_decoding.h"
#include "picture/svg_decoding.h"
#include "picture/webp_decoding.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>
#include <vector>


#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>

namespace {

// A seekable stream over the decoder input: pieces of the source and literal bytes.
class PieceInputStream : public wxInputStream {
public:
    PieceInputStream(ByteSource& source, const std::vector<StreamPiece>& pieces) : m_source(source)
    {
        if (pieces.empty()) {
            StreamPiece whole;
            whole.length = source.Size();
            m_pieces.push_back(whole);
        } else {
            m_pieces = pieces;
        }
        for (const StreamPiece& piece : m_pieces) {
            m_starts.push_back(m_total);
            m_total += piece.literal.empty() ? piece.length : piece.literal.size();
        }
    }

    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(m_total); }
    bool IsSeekable() const override { return true; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        unsigned char* dest = static_cast<unsigned char*>(buffer);
        size_t done = 0;
        while (done < size && m_pos < m_total) {
            const size_t i = PieceAt(m_pos);
            const StreamPiece& piece = m_pieces[i];
            const uint64_t within = m_pos - m_starts[i];
            const uint64_t pieceLength = piece.literal.empty() ? piece.length : piece.literal.size();
            const size_t n = static_cast<size_t>(std::min<uint64_t>(size - done, pieceLength - within));
            if (!piece.literal.empty()) {
                std::memcpy(dest + done, piece.literal.data() + within, n);
            } else if (!m_source.ReadAt(piece.offset + within, dest + done, n)) {
                m_lasterror = wxSTREAM_READ_ERROR;
                return done;
            }
            done += n;
            m_pos += n;
        }
        if (done < size)
            m_lasterror = wxSTREAM_EOF;
        return done;
    }

    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override
    {
        wxFileOffset base = 0;
        if (mode == wxFromCurrent)
            base = static_cast<wxFileOffset>(m_pos);
        else if (mode == wxFromEnd)
            base = static_cast<wxFileOffset>(m_total);
        const wxFileOffset target = base + offset;
        if (target < 0 || static_cast<uint64_t>(target) > m_total)
            return wxInvalidOffset;
        m_pos = static_cast<uint64_t>(target);
        return target;
    }

    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_pos); }

private:
    size_t PieceAt(uint64_t pos) const
    {
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
        return static_cast<size_t>(it - m_starts.begin()) - 1;
    }

    ByteSource& m_source;
    std::vector<StreamPiece> m_pieces;
    std::vector<uint64_t> m_starts;
    uint64_t m_total = 0;
    uint64_t m_pos = 0;
};

wxBitmapType LibraryType(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return wxBITMAP_TYPE_PNG;
    case PictureFormat::Jpeg: return wxBITMAP_TYPE_JPEG;
    case PictureFormat::Gif: return wxBITMAP_TYPE_GIF;
    case PictureFormat::Bmp: return wxBITMAP_TYPE_BMP;
    case PictureFormat::Tiff: return wxBITMAP_TYPE_TIFF;
    case PictureFormat::Pnm: return wxBITMAP_TYPE_PNM;
    case PictureFormat::Tga: return wxBITMAP_TYPE_TGA;
    case PictureFormat::Pcx: return wxBITMAP_TYPE_PCX;
    case PictureFormat::Ico: return wxBITMAP_TYPE_ICO;
    case PictureFormat::Cur: return wxBITMAP_TYPE_CUR;
    default: break;
    }
    return wxBITMAP_TYPE_INVALID;
}

PictureLoadResult Failure(PictureLoadStatus status, const wxString& message, PictureFormat format = PictureFormat::Unknown)
{
    PictureLoadResult result;
    result.status = status;
    result.message = message;
    result.format = format;
    return result;
}

wxString Quoted(const wxString& name) { return "\"" + name + "\""; }

wxString Megapixels(double pixels) { return wxString::Format("%.1f", pixels / 1e6); }

// True when width x height is within the limits and the format's own largest side.
bool WithinLimits(int64_t width, int64_t height, int64_t formatMaxSide, const PictureLimits& limits)
{
    const int64_t maxSide = formatMaxSide > 0 ? std::min(formatMaxSide, limits.maxSide) : limits.maxSide;
    if (width > maxSide || height > maxSide)
        return false;
    return width * height <= limits.maxPixels; // both sides fit in 32 bits: no overflow
}

wxString TooLargeMessage(const wxString& name, PictureFormat format, int64_t width, int64_t height,
                         int64_t formatMaxSide, const PictureLimits& limits)
{
    const int64_t maxSide = formatMaxSide > 0 ? std::min(formatMaxSide, limits.maxSide) : limits.maxSide;
    return wxString::Format(_("%s is %lld x %lld pixels (%s megapixels): too large. %s pictures of up to %s "
                              "megapixels and %lld pixels a side can be converted."),
                            Quoted(name), static_cast<long long>(width), static_cast<long long>(height),
                            Megapixels(static_cast<double>(width) * static_cast<double>(height)),
                            PictureFormatName(format), Megapixels(static_cast<double>(limits.maxPixels)),
                            static_cast<long long>(maxSide));
}

wxString FormatList() { return "PNG, JPEG, GIF, BMP, TIFF, PNM, TGA, PCX, ICO, CUR, WebP, AVIF, HEIC, SVG"; }

// The GIF decoder leaves the pixels that the frame's data does not reach unset (whatever
// the memory held): they become white, so that a cut-short GIF always gives the same
// picture. `written` counts the pixels set, in the order the decoder sets them.
void WhitenUnwrittenGifPixels(wxImage& image, int64_t written, bool interlaced)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (written >= static_cast<int64_t>(width) * height)
        return;
    unsigned char* data = image.GetData();
    int64_t seen = 0;
    auto visitRow = [&](int row) {
        const int64_t from = written > seen ? written - seen : 0;
        if (from < width)
            std::memset(data + (static_cast<size_t>(row) * width + static_cast<size_t>(from)) * 3, 255,
                        static_cast<size_t>(width - from) * 3);
        seen += width;
    };
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            visitRow(y);
        return;
    }
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            visitRow(y);
}

void EnsureImageHandlers(wxBitmapType type)
{
    if (!wxImage::FindHandler(type))
        wxInitAllImageHandlers();
}

// Everything that is checked before decoding: the bytes, the format, the header and the
// limits. Status Ok (with no image) when the picture may be decoded.
PictureLoadResult CheckSource(ByteSource& source, const wxString& name, const PictureLimits& limits,
                              PictureHeader& header)
{
    if (source.Size() == 0)
        return Failure(PictureLoadStatus::NotAPicture, wxString::Format(_("%s is empty (0 bytes), not a picture."), Quoted(name)));

    header = ReadPictureHeader(source);
    const PictureFormat format = header.format;
    switch (header.status) {
    case HeaderStatus::UnknownFormat:
        return Failure(PictureLoadStatus::NotAPicture,
                       wxString::Format(_("%s is not a picture in a format that can be read (%s)."), Quoted(name), FormatList()),
                       format);
    case HeaderStatus::RefusedFormat:
        return Failure(PictureLoadStatus::NotAPicture,
                       header.problem.empty()
                           ? wxString::Format(_("%s is %s file, a format that is not read; save it as PNG first."),
                                              Quoted(name), PictureFormatWithArticle(format))
                           : wxString::Format(_("%s is %s file: %s; save it as PNG first."), Quoted(name), PictureFormatWithArticle(format),
                                              wxString::FromUTF8(header.problem.c_str())),
                       format);
    case HeaderStatus::Damaged:
        return Failure(PictureLoadStatus::NotAPicture,
                       wxString::Format(_("%s looks like %s picture, but it is damaged: %s."), Quoted(name), PictureFormatWithArticle(format),
                                        wxString::FromUTF8(header.problem.c_str())),
                       format);
    case HeaderStatus::Ok: break;
    }

    if (!WithinLimits(header.width, header.height, header.formatMaxSide, limits))
        return Failure(PictureLoadStatus::TooLarge,
                       TooLargeMessage(name, format, header.width, header.height, header.formatMaxSide, limits), format);
    if (header.decodingBytesPerPixel > 0 &&
        header.width * header.height > limits.maxDecodingBytes / header.decodingBytesPerPixel)
        return Failure(PictureLoadStatus::TooLarge,
                       wxString::Format(_("%s is %s picture of %lld x %lld pixels stored in %lld bytes a pixel: "
                                          "decoding it would take %lld MB, more than the %lld MB a picture may take."),
                                        Quoted(name), PictureFormatWithArticle(format),
                                        static_cast<long long>(header.width), static_cast<long long>(header.height),
                                        static_cast<long long>(header.decodingBytesPerPixel),
                                        static_cast<long long>(header.width * header.height *
                                                               header.decodingBytesPerPixel / 1000000),
                                        static_cast<long long>(limits.maxDecodingBytes / 1000000)),
                       format);
    if (format == PictureFormat::Jpeg && header.jpegScans > limits.maxJpegScans)
        return Failure(PictureLoadStatus::TooLarge,
                       wxString::Format(_("%s is a JPEG picture in %d scans: too many to decode in reasonable time "
                                          "(at most %d)."),
                                        Quoted(name), header.jpegScans, limits.maxJpegScans),
                       format);

    if (header.dataCutShort)
        return Failure(PictureLoadStatus::NotAPicture,
                       wxString::Format(_("%s looks like %s picture, but it is damaged: %s."), Quoted(name), PictureFormatWithArticle(format),
                                        wxString::FromUTF8(header.problem.c_str())),
                       format);

    PictureLoadResult checked;
    if (header.neededPixelBytes > 0 && header.presentPixelBytes == 0)
        return Failure(PictureLoadStatus::NotAPicture,
                       wxString::Format(_("%s is %s picture with no pixel data: the file ends after its header."),
                                        Quoted(name), PictureFormatWithArticle(format)),
                       format);
    if (header.presentPixelBytes < header.neededPixelBytes) {
        const double missing = 100.0 * static_cast<double>(header.neededPixelBytes - header.presentPixelBytes) /
                               static_cast<double>(header.neededPixelBytes);
        checked.warning = wxString::Format(_("%s is cut short: %s%% of its pixel data is missing."),
                                           Quoted(name), wxString::Format("%.0f", std::max(1.0, std::floor(missing))));
    }
    checked.status = PictureLoadStatus::Ok;
    checked.format = format;
    return checked;
}

// WebP, AVIF, HEIC and SVG: decoded by their own libraries, from the bytes in memory.
bool DecodedByOwnLibrary(PictureFormat format)
{
    return format == PictureFormat::Webp || format == PictureFormat::Avif || format == PictureFormat::Heic ||
           format == PictureFormat::Svg;
}

PictureLoadResult DecodeWithOwnLibrary(ByteSource& source, const wxString& name, const PictureHeader& header)
{
    const PictureFormat format = header.format;
    PictureLoadResult result;
    result.format = format;
    try {
        wxLogNull quiet;
        std::vector<unsigned char> bytes;
        if (!ReadWholeSource(source, kMaxPictureFileBytes, bytes))
            return PictureDecodingFailed(name, format);
        wxImage image;
        bool decoded = false;
        if (format == PictureFormat::Webp)
            decoded = DecodeWebp(bytes.data(), bytes.size(), image);
        else if (format == PictureFormat::Svg)
            decoded = DecodeSvg(bytes.data(), bytes.size(), header.width, header.height, image);
        else
            decoded = DecodeHeif(bytes.data(), bytes.size(), image);
        if (!decoded || !image.IsOk())
            return PictureDecodingFailed(name, format);
        result.image = image;
    } catch (const std::bad_alloc&) {
        return PictureOutOfMemory(name, format);
    }
    return result;
}

PictureLoadResult DecodeWithImageHandler(ByteSource& source, const wxString& name, const PictureHeader& header)
{
    const PictureFormat format = header.format;
    const wxBitmapType type = LibraryType(format);
    EnsureImageHandlers(type);
    PictureLoadResult result;
    result.format = format;
    try {
        wxLogNull quiet;
        PieceInputStream stream(source, header.decoderInput);
        wxImage image;
        image.SetLoadFlags(image.GetLoadFlags() & ~wxImage::Load_Verbose);
        if (!image.LoadFile(stream, type) || !image.IsOk())
            return PictureDecodingFailed(name, format);
        if (format == PictureFormat::Gif)
            WhitenUnwrittenGifPixels(image, header.gifWrittenPixels, header.gifInterlaced);
        result.image = image;
    } catch (const std::bad_alloc&) {
        return PictureOutOfMemory(name, format);
    }
    return result;
}

PictureLoadResult LoadFromSource(ByteSource& source, const wxString& name, const PictureLimits& limits)
{
    PictureHeader header;
    PictureLoadResult checked = CheckSource(source, name, limits, header);
    if (!checked.IsOk())
        return checked;
    PictureLoadResult result = DecodedByOwnLibrary(header.format) ? DecodeWithOwnLibrary(source, name, header)
                                                                   : DecodeWithImageHandler(source, name, header);
    if (!result.image.IsOk())
        return result;
    result.warning = checked.warning;
    const PictureFormat format = header.format;

    const int64_t width = result.image.GetWidth();
    const int64_t height = result.image.GetHeight();
    if (!PictureSizeAllowed(width, height, limits))
        return PictureSizeRefused(name, format, width, height, limits);
    result.status = PictureLoadStatus::Ok;
    return result;
}

} // namespace

PictureLoadResult CheckPictureInMemory(const void* data, size_t size, const wxString& name,
                                       const PictureLimits& limits)
{
    MemoryByteSource source(data, size);
    PictureHeader header;
    return CheckSource(source, name, limits, header);
}

bool PictureSizeAllowed(int64_t width, int64_t height, const PictureLimits& limits)
{
    return WithinLimits(width, height, 0, limits);
}

PictureLoadResult PictureSizeRefused(const wxString& name, PictureFormat format, int64_t width, int64_t height,
                                     const PictureLimits& limits)
{
    return Failure(PictureLoadStatus::TooLarge, TooLargeMessage(name, format, width, height, 0, limits), format);
}

PictureLoadResult PictureDecodingFailed(const wxString& name, PictureFormat format)
{
    return Failure(PictureLoadStatus::NotAPicture,
                   wxString::Format(_("%s looks like %s picture, but it could not be decoded: the file is "
                                      "damaged or incomplete."),
                                    Quoted(name), PictureFormatWithArticle(format)),
                   format);
}

PictureLoadResult PictureOutOfMemory(const wxString& name, PictureFormat format)
{
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s could not be decoded: not enough memory."), Quoted(name)), format);
}

PictureLoadResult LoadPictureFromMemory(const void* data, size_t size, const wxString& name, const PictureLimits& limits)
{
    MemoryByteSource source(data, size);
    return LoadFromSource(source, name, limits);
}
