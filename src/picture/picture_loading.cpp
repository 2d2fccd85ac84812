#include "picture/picture_loading.h"

#include "picture/decoder_input.h"
#include "picture/gif_decoding.h"
#include "picture/heif_decoding.h"
#include "picture/svg_decoding.h"
#include "picture/tiff_data.h"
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

// The decoder input as a seekable stream, for the library's image handlers.
class PieceInputStream : public wxInputStream {
public:
    PieceInputStream(ByteSource& source, const std::vector<StreamPiece>& pieces) : m_input(source, pieces) {}

    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(m_input.Length()); }
    bool IsSeekable() const override { return true; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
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

wxBitmapType LibraryType(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return wxBITMAP_TYPE_PNG;
    case PictureFormat::Jpeg: return wxBITMAP_TYPE_JPEG;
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

// The part of `needed` that `present` lacks, in whole percent (at least 1).
wxString MissingPercent(uint64_t needed, uint64_t present)
{
    const double missing = 100.0 * static_cast<double>(needed - present) / static_cast<double>(needed);
    return wxString::Format("%.0f", std::max(1.0, std::floor(missing)));
}

// A picture that loads with part of its pixel data missing because the file ends early.
wxString MissingDataWarning(const wxString& name, uint64_t needed, uint64_t present)
{
    return wxString::Format(_("%s is cut short: %s%% of its pixel data is missing."), Quoted(name),
                            MissingPercent(needed, present));
}

// A picture that loads with part of its pixel data undecodable although the file goes on.
wxString BrokenDataWarning(const wxString& name, uint64_t needed, uint64_t present)
{
    return wxString::Format(_("%s is damaged: %s%% of its pixel data could not be decoded."), Quoted(name),
                            MissingPercent(needed, present));
}

void EnsureImageHandlers(wxBitmapType type)
{
    if (!wxImage::FindHandler(type))
        wxInitAllImageHandlers();
}

// A format, or a kind of picture in it (`problem`, when not empty), that is not read.
PictureLoadResult Refused(const wxString& name, PictureFormat format, const std::string& problem)
{
    return Failure(PictureLoadStatus::NotAPicture,
                   problem.empty()
                       ? wxString::Format(_("%s is %s file, a format that is not read; save it as PNG first."),
                                          Quoted(name), PictureFormatWithArticle(format))
                       : wxString::Format(_("%s is %s file: %s; save it as PNG first."), Quoted(name),
                                          PictureFormatWithArticle(format), wxString::FromUTF8(problem.c_str())),
                   format);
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
    case HeaderStatus::RefusedFormat: return Refused(name, format, header.problem);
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
    if (header.presentPixelBytes < header.neededPixelBytes)
        checked.warning = MissingDataWarning(name, header.neededPixelBytes, header.presentPixelBytes);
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
        result.image = image;
    } catch (const std::bad_alloc&) {
        return PictureOutOfMemory(name, format);
    }
    return result;
}

// TIFF: the library's handler decodes the first page once libtiff has found it of a kind
// that the handler decodes, with some of its pixel data decodable (tiff_data.h).
PictureLoadResult DecodeTiff(ByteSource& source, const wxString& name, const PictureHeader& header)
{
    TiffDataCheck data;
    try {
        data = CheckTiffData(source);
    } catch (const std::bad_alloc&) {
        return PictureOutOfMemory(name, header.format);
    }
    if (data.status == TiffDataStatus::Unsupported)
        return Refused(name, header.format, data.unsupported);
    if (data.status == TiffDataStatus::Unreadable || data.decodedUnits == 0)
        return PictureDecodingFailed(name, header.format);
    PictureLoadResult result = DecodeWithImageHandler(source, name, header);
    if (result.image.IsOk() && data.decodedUnits < data.units)
        result.warning = data.cutShort ? MissingDataWarning(name, data.units, data.decodedUnits)
                                       : BrokenDataWarning(name, data.units, data.decodedUnits);
    return result;
}

// GIF: the first frame, decoded by giflib (gif_decoding.h).
PictureLoadResult DecodeGif(ByteSource& source, const wxString& name, const PictureHeader& header)
{
    PictureLoadResult result;
    result.format = header.format;
    try {
        DecoderInput input(source, header.decoderInput);
        GifFrame frame;
        switch (DecodeGifFrame(input, header.width, header.height, frame)) {
        case GifDecodeStatus::Broken: return PictureDecodingFailed(name, header.format);
        case GifDecodeStatus::OutOfMemory: return PictureOutOfMemory(name, header.format);
        case GifDecodeStatus::Ok: break;
        }
        result.image = frame.image;
        if (frame.decodedPixels < frame.pixels)
            result.warning =
                header.gifDataCutShort
                    ? MissingDataWarning(name, static_cast<uint64_t>(frame.pixels),
                                         static_cast<uint64_t>(frame.decodedPixels))
                    : BrokenDataWarning(name, static_cast<uint64_t>(frame.pixels),
                                        static_cast<uint64_t>(frame.decodedPixels));
    } catch (const std::bad_alloc&) {
        return PictureOutOfMemory(name, header.format);
    }
    return result;
}

PictureLoadResult LoadFromSource(ByteSource& source, const wxString& name, const PictureLimits& limits)
{
    PictureHeader header;
    PictureLoadResult checked = CheckSource(source, name, limits, header);
    if (!checked.IsOk())
        return checked;
    PictureLoadResult result = header.format == PictureFormat::Gif    ? DecodeGif(source, name, header)
                               : header.format == PictureFormat::Tiff ? DecodeTiff(source, name, header)
                               : DecodedByOwnLibrary(header.format)   ? DecodeWithOwnLibrary(source, name, header)
                                                                      : DecodeWithImageHandler(source, name, header);
    if (!result.image.IsOk())
        return result;
    if (result.warning.empty())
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
