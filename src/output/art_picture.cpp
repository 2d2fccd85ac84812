/*
 * Encodes art as a PNG with libpng while drawing it band by band with ArtPainter. The picture's
 * size comes from Measure and the line height. Each band is drawn on a cairo surface that reaches
 * past it by the lines' ink reach, and its rows are converted from cairo's 32-bit pixels to RGB
 * and written one at a time. The encoder's bytes collect in a buffer and go to the sink in pieces
 * of about kSinkPiece, with the rest handed on at the end. Failures come back as one-line
 * messages, which include libpng's own text when it gave one.
 */
#include "output/art_picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <ostream>

#include <cairo.h>
#include <png.h>

#include "output/art_drawing.h"
#include "output/art_painting.h"
#include "output/cairo_handles.h"

namespace {

// The encoder's state and where its bytes go. libpng reports errors by jumping back to the
// setjmp of the call that failed: every call into it below is made from a function of its
// own whose locals need no destruction.
struct Encoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const PictureSink* sink = nullptr;
    // Bytes gathered for the sink, handed on in pieces of kSinkPiece.
    std::string waiting;
    // Stays set once the sink has refused bytes, so every later HandOn returns false.
    bool sinkFailed = false;
    // libpng's error text as OnPngError copies it, cut to this size. Empty means libpng gave no
    // text.
    char message[160] = {};

    // Runs for every Encoder, including one whose start failed partway, so whatever StartPng
    // created is freed.
    ~Encoder() { png_destroy_write_struct(&png, &info); }
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* encoder = static_cast<Encoder*>(png_get_error_ptr(png));
    snprintf(encoder->message, sizeof encoder->message, "%s", message);
    // Jumps back to the setjmp of whichever of StartPng, WritePngRow or EndPng made the failing
    // call; it does not return.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the writing.
void OnPngWarning(png_structp, png_const_charp) {}

constexpr size_t kSinkPiece = 1 << 16;

bool HandOn(Encoder& e)
{
    // The buffer is emptied even when the sink refuses it, and once any hand-on has failed, the
    // function keeps returning false.
    if (!e.waiting.empty() && !(*e.sink)(e.waiting.data(), e.waiting.size()))
        e.sinkFailed = true;
    e.waiting.clear();
    return !e.sinkFailed;
}

void OnPngBytes(png_structp png, png_bytep data, size_t size)
{
    auto* encoder = static_cast<Encoder*>(png_get_io_ptr(png));
    encoder->waiting.append(reinterpret_cast<const char*>(data), size);
    // Bytes are handed on only once kSinkPiece have gathered. A refused piece becomes a libpng
    // error, so the writing stops at the current setjmp.
    if (encoder->waiting.size() >= kSinkPiece && !HandOn(*encoder))
        png_error(png, "the picture could not be written");
}

void OnPngFlush(png_structp png)
{
    if (!HandOn(*static_cast<Encoder*>(png_get_io_ptr(png))))
        png_error(png, "the picture could not be written");
}

bool StartPng(Encoder& e, int width, int height, const std::string& description)
{
    // The Encoder is the error pointer here and the io pointer below, which is how every callback
    // finds it.
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, OnPngError, OnPngWarning);
    if (e.png == nullptr)
        return false;
    e.info = png_create_info_struct(e.png);
    if (e.info == nullptr)
        return false;
    // From here on, an error in any libpng call below lands back at this point and StartPng
    // returns false.
    if (setjmp(png_jmpbuf(e.png)))
        return false;
    png_set_write_fn(e.png, &e, OnPngBytes, OnPngFlush);
    // 8-bit RGB with no interlacing, so the rows can be written in order, one call per row.
    png_set_IHDR(e.png, e.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!description.empty()) {
        png_text text{};
        text.compression = PNG_ITXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>("Description");
        text.text = const_cast<png_charp>(description.c_str());
        text.itxt_length = description.size();
        text.lang = const_cast<png_charp>("");
        text.lang_key = const_cast<png_charp>("");
        png_set_text(e.png, e.info, &text, 1);
    }
    // Writes the signature and the header chunks, including the text; rows may follow only after
    // this.
    png_write_info(e.png, e.info);
    return true;
}

bool WritePngRow(Encoder& e, png_bytep row)
{
    // Each function sets its own setjmp, because a jump must land in a frame that is still
    // running.
    if (setjmp(png_jmpbuf(e.png)))
        return false;
    png_write_row(e.png, row);
    return true;
}

bool EndPng(Encoder& e)
{
    if (setjmp(png_jmpbuf(e.png)))
        return false;
    png_write_end(e.png, e.info);
    return true;
}

std::string EncoderProblem(const Encoder& e)
{
    // A sink failure, or an error that came without text, gives the plain writing message;
    // otherwise libpng's text is added.
    if (e.sinkFailed || e.message[0] == '\0')
        return "the picture could not be written";
    return std::string("the picture could not be encoded: ") + e.message;
}

} // namespace

DocumentLook PictureLook(std::optional<FontProfileId> fittedFor, FontProfileId targetProfile, bool dark)
{
    // Art fitted for a place is drawn in that place's saved look, and any other art in the target
    // profile's.
    return SavedDocumentLook(fittedFor.value_or(targetProfile), dark);
}

std::string WriteArtPicture(const std::vector<std::string>& lines, const DocumentLook& look,
                            const ArtPictureOptions& options, const PictureSink& sink)
{
    ArtPainter painter(look);
    // Measuring without kept layouts means the bands redraw each line through the scratch layout,
    // so memory does not grow with the line count. Measure also sets the reaches used for the
    // bands below.
    const long long width = static_cast<long long>(painter.Measure(lines, false)) + 2 * kDrawingMargin;
    const long long height = static_cast<long long>(lines.size()) * painter.LineHeight() + 2 * kDrawingMargin;
    // Both sizes are checked as long long before the narrowing casts below, so each fits in an
    // int.
    if (width > kWidestPicture)
        return "the art would be " + std::to_string(width) + " pixels wide as a picture, wider than the " +
               std::to_string(kWidestPicture) + " that can be drawn: make it fewer columns";
    if (height > kTallestPicture)
        return "the art would be " + std::to_string(height) + " pixels tall as a picture, taller than PNG allows";

    const int columns = static_cast<int>(width);
    const int rows = static_cast<int>(height);
    // With bandRows at 0, a band is about kBandBytes of 4-byte pixels. For example, 1000 columns
    // give 4194304 / 4000 = 1048 rows. The result is kept between 1 and the picture's row count.
    const int bandRows = std::clamp(options.bandRows > 0 ? options.bandRows
                                                         : static_cast<int>(kBandBytes / (4 * static_cast<size_t>(columns))),
                                    1, rows);
    Encoder encoder;
    encoder.sink = &sink;
    // Reserved past kSinkPiece because a single libpng write can push the buffer beyond it before
    // it is handed on.
    encoder.waiting.reserve(kSinkPiece + 8192);
    if (!StartPng(encoder, columns, rows, options.description))
        return EncoderProblem(encoder);

    // Each band is drawn with the lines whose ink can reach into it, on a surface that
    // reaches past the band by as much as those lines' ink can, but not past the picture:
    // every line is then cut by a surface edge only where the whole picture would cut it,
    // and cairo composites it as on one whole surface (a stack cut by an edge is
    // composited another way), so the pixels come out the same.
    const int lineHeight = painter.LineHeight();
    // The rows by which a line whose ink can touch the band may start above it or end below it:
    // both reaches plus one line box.
    const int spill = painter.ReachAbove() + painter.ReachBelow() + lineHeight;
    const long long lineCount = static_cast<long long>(lines.size());
    std::vector<png_byte> row(static_cast<size_t>(columns) * 3);
    for (int bandTop = 0; bandTop < rows; bandTop += bandRows) {
        const int bandHeight = std::min(bandRows, rows - bandTop);
        const int surfaceTop = std::max(0, bandTop - spill);
        // For a band on rows 100 to 199 with a spill of 30, the surface covers rows 70 to 230, cut
        // at the picture's bottom edge.
        const int surfaceBottom = std::min(rows, bandTop + bandHeight + spill);
        SurfaceHandle band(cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, surfaceBottom - surfaceTop));
        if (cairo_surface_status(band.get()) != CAIRO_STATUS_SUCCESS)
            return "the picture could not be drawn: no memory for its rows";
        {
            // The band's top measured from the first line box, which lies kDrawingMargin rows down
            // the picture.
            const long long gridTop = bandTop - kDrawingMargin;
            const long long firstLine =
                std::clamp<long long>((gridTop - painter.ReachBelow()) / lineHeight - 1, 0, lineCount);
            const long long lastLine =
                std::clamp<long long>((gridTop + bandHeight + painter.ReachAbove()) / lineHeight + 1, 0, lineCount);
            ContextHandle cr(cairo_create(band.get()));
            painter.PaintGround(cr.get());
            // The top is shifted up by surfaceTop, so each line box falls where it would on the
            // whole picture.
            if (!painter.Draw(cr.get(), lines, static_cast<size_t>(firstLine), static_cast<size_t>(lastLine),
                              kDrawingMargin, static_cast<double>(kDrawingMargin - surfaceTop)))
                return "the picture could not be drawn";
        }
        // Flushing makes all of cairo's drawing present in the pixel memory that is read directly
        // below.
        cairo_surface_flush(band.get());
        const int stride = cairo_image_surface_get_stride(band.get());
        // Skips the spill rows above the band inside the taller surface, stepping by stride, which
        // may exceed 4 times the column count.
        const unsigned char* data = cairo_image_surface_get_data(band.get()) + static_cast<size_t>(bandTop - surfaceTop) * stride;
        for (int y = 0; y < bandHeight; ++y) {
            const auto* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < columns; ++x) {
                // RGB24 stores each pixel as a native 32-bit word with red in bits 16 to 23, green
                // in 8 to 15 and blue in 0 to 7; the top byte is unused.
                row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
                row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
                row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
            }
            if (!WritePngRow(encoder, row.data()))
                return EncoderProblem(encoder);
        }
    }
    // After png_write_end, the last buffered bytes still have to be handed on, and either step
    // failing is reported through EncoderProblem.
    if (!EndPng(encoder) || !HandOn(encoder))
        return EncoderProblem(encoder);
    return std::string();
}

std::string WriteArtPicture(const std::vector<std::string>& lines, const DocumentLook& look,
                            const ArtPictureOptions& options, std::ostream& out)
{
    return WriteArtPicture(lines, look, options, [&out](const char* data, size_t size) {
        out.write(data, static_cast<std::streamsize>(size));
        // The stream's state after each write is the sink's answer, so a stream that fails stops
        // the encoding.
        return static_cast<bool>(out);
    });
}

std::string WriteArtPicture(const wxString& body, const DocumentLook& look, const ArtPictureOptions& options,
                            const PictureSink& sink)
{
    std::string bytes;
    // The body is converted to UTF-8 first, because BodyLines reads bytes.
    AppendUtf8(bytes, body);
    return WriteArtPicture(BodyLines(bytes), look, options, sink);
}
