#include "picture/formats/svg_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <wx/image.h>

#include "picture/decoded_image.h"
#include "picture/whole_file_decoding.h"

namespace {

constexpr int64_t kSvgDrawnLongSide = 1024;
// The largest side cairo draws (its own limit); longer ones are refused as too large.
constexpr int64_t kSvgMaxSide = 32767;
// The largest SVG file read: the whole document is parsed before its size is known.
constexpr uint64_t kMaxSvgFileBytes = uint64_t{64} << 20;

// True when the first 4 KiB are text that opens an <svg> element, after an optional byte
// order mark, white space, XML declaration, comments and document type declaration.
bool RecogniseSvg(ByteReader& r)
{
    const size_t length = static_cast<size_t>(r.SizeUpTo(4096));
    const unsigned char* p = r.Get(0, length);
    if (!p)
        return false;
    const std::string text(reinterpret_cast<const char*>(p), length);
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    auto skipTo = [&](const char* end) {
        const size_t found = text.find(end, pos);
        pos = found == std::string::npos ? std::string::npos : found + std::strlen(end);
        return pos != std::string::npos;
    };
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else if (text.compare(pos, 5, "<?xml") == 0) {
            if (!skipTo("?>"))
                return false;
        } else if (text.compare(pos, 4, "<!--") == 0) {
            if (!skipTo("-->"))
                return false;
        } else if (text.compare(pos, 9, "<!DOCTYPE") == 0) {
            // The declaration may hold an internal subset in brackets (entity definitions).
            const size_t bracket = text.find('[', pos);
            const size_t close = text.find('>', pos);
            if (bracket != std::string::npos && bracket < close) {
                pos = bracket;
                if (!skipTo("]"))
                    return false;
            }
            if (!skipTo(">"))
                return false;
        } else {
            if (text.compare(pos, 4, "<svg") != 0 || pos + 4 >= text.size())
                return false;
            const char after = text[pos + 4];
            return after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '>' || after == '/';
        }
    }
    return false;
}


// A parsed SVG document, released with this object.
class SvgDocument {
public:
    SvgDocument(const unsigned char* data, size_t size)
    {
        GError* error = nullptr;
        m_handle = rsvg_handle_new_from_data(data, size, &error);
        if (error)
            g_error_free(error);
        if (m_handle)
            rsvg_handle_set_dpi(m_handle, 96.0);
    }
    ~SvgDocument()
    {
        if (m_handle)
            g_object_unref(m_handle);
    }
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    RsvgHandle* Handle() const { return m_handle; }

private:
    RsvgHandle* m_handle = nullptr;
};

// A side in whole pixels: rounded up, and capped where it is far beyond any limit so that
// it stays a 32-bit number.
int64_t WholePixels(double side)
{
    constexpr double kCap = 4294967295.0;
    return side >= kCap ? static_cast<int64_t>(kCap) : static_cast<int64_t>(std::ceil(side));
}

// The size the document is drawn at; false when it has no area.
bool DrawnSize(RsvgHandle* handle, int64_t& width, int64_t& height)
{
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        if (!(w > 0 && h > 0)) // also false for NaN
            return false;
        width = WholePixels(w);
        height = WholePixels(h);
        return true;
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength lengthW, lengthH;
    RsvgRectangle viewBox{0, 0, 0, 0};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lengthW, &hasHeight, &lengthH, &hasViewBox, &viewBox);
    double ratio = 1.0; // width over height
    if (hasViewBox) {
        if (!(viewBox.width > 0 && viewBox.height > 0))
            return false;
        ratio = viewBox.width / viewBox.height;
    }
    const double longSide = static_cast<double>(kSvgDrawnLongSide);
    const double wide = ratio >= 1 ? longSide : longSide * ratio;
    const double high = ratio >= 1 ? longSide / ratio : longSide;
    width = std::max<int64_t>(1, WholePixels(wide));
    height = std::max<int64_t>(1, WholePixels(high));
    return true;
}

// A cairo surface, released with this object.
struct Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    ~Surface()
    {
        if (cairo)
            cairo_destroy(cairo);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

// Parses the document in `data`: Ok with the size it will be drawn at (and kSvgMaxSide as
// the format's largest side), Damaged when librsvg cannot read it or it has no area.
PictureHeader ParseSvgHeader(const unsigned char* data, size_t size, PictureHeader header)
{
    SvgDocument document(data, size);
    if (!document.Handle())
        return Damaged(header, "the document cannot be read");
    int64_t width = 0, height = 0;
    if (!DrawnSize(document.Handle(), width, height))
        return Damaged(header, "its width or height is zero");
    header.status = HeaderStatus::Ok;
    header.width = width;
    header.height = height;
    header.decodingBytesPerPixel = 4; // drawn on a 32-bit surface
    header.formatMaxSide = kSvgMaxSide;
    return header;
}

// The document is parsed in a child process (a document of many elements takes much
// memory to parse); RefusedFormat for a file larger than kMaxSvgFileBytes.
PictureHeader ReadSvgHeader(ByteReader& r, PictureHeader header)
{
    if (r.WholeSource().Size() > kMaxSvgFileBytes)
        return Refused(header, "SVG files of more than 64 MB are not read");
    // The child finds librsvg's types registered.
    g_type_ensure(RSVG_TYPE_HANDLE);
    return ReadHeaderInChild(r, header, kMaxSvgFileBytes, ParseSvgHeader);
}

// A drawing that failed: false, or the exception that names why, for the failures that
// librsvg words as running out of memory ("rendering error: NoMemory", "out of memory")
// or as passing one of its own limits ("exceeded more than 500000 referenced elements").
bool DrawingFailed(const std::string& problem, cairo_status_t status)
{
    if (status == CAIRO_STATUS_NO_MEMORY || problem.find("NoMemory") != std::string::npos ||
        problem.find("out of memory") != std::string::npos)
        throw std::bad_alloc();
    if (problem.find("exceeded more than") != std::string::npos)
        throw LibraryLimitExceeded(problem);
    return false;
}

// Draws the document at the size its header gives, RGB with alpha where the drawing leaves
// the background transparent. Run in a child process: librsvg draws pictures embedded in
// the document, and repeats, blurs and enlarges its content, without limits of its own.
bool DecodeSvgFile(const unsigned char* data, size_t size, const PictureHeader& header, wxImage& image)
{
    const int64_t width = header.width, height = header.height;
    SvgDocument document(data, size);
    if (!document.Handle() || width <= 0 || height <= 0 || width > kSvgMaxSide ||
        height > kSvgMaxSide)
        return false;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    Surface target;
    target.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(target.surface) == CAIRO_STATUS_NO_MEMORY)
        throw std::bad_alloc();
    if (cairo_surface_status(target.surface) != CAIRO_STATUS_SUCCESS)
        return false;
    target.cairo = cairo_create(target.surface);
    if (cairo_status(target.cairo) != CAIRO_STATUS_SUCCESS)
        throw std::bad_alloc();
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(document.Handle(), target.cairo, &viewport, &error);
    const std::string problem = error && error->message ? error->message : "";
    if (error)
        g_error_free(error);
    if (!drawn)
        return DrawingFailed(problem, cairo_status(target.cairo));
    cairo_surface_flush(target.surface);

    CreateWithAlpha(image, w, h);
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const unsigned char* pixels = cairo_image_surface_get_data(target.surface);
    const int stride = cairo_image_surface_get_stride(target.surface);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < w; ++x) {
            // Native-endian 32-bit words: alpha in the top byte, colour premultiplied by it.
            uint32_t word;
            std::memcpy(&word, row + static_cast<size_t>(x) * 4, 4);
            const uint32_t a = word >> 24;
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            for (int c = 0; c < 3; ++c) {
                const uint32_t premultiplied = (word >> (16 - 8 * c)) & 0xFF;
                rgb[i * 3 + static_cast<size_t>(c)] =
                    a == 0 ? 0 : static_cast<unsigned char>(std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a));
            }
            alpha[i] = static_cast<unsigned char>(a);
        }
    }
    DropAlphaIfOpaque(image);
    return true;
}

PictureLoadResult DecodeSvg(const PictureToDecode& picture) { return DecodeWholeFileInChild(picture, DecodeSvgFile); }

constexpr PictureFileName kSvgFiles[] = {{"svg", "image/svg+xml"}};

} // namespace

extern const PictureFormatEntry kSvgFormat = {
    PictureFormat::Svg, "SVG", "an", FormatUse::Read, FileNames(kSvgFiles),
    RecogniseSvg, ReadSvgHeader, DecodeSvg, nullptr,
};
