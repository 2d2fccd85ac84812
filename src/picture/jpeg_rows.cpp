#include "picture/jpeg_rows.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "common/row_feed.h"

namespace {

// Rows asked of the library per call; announced together.
constexpr int kRowsPerRead = 16;

struct ErrorManager {
    jpeg_error_mgr library;
    jmp_buf escape;
};

extern "C" void EscapeOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Warnings (data cut short, a corrupt stretch) are not errors: the library goes on, fills
// in what is missing, and nothing is printed, as in the handler with its messages off.
extern "C" void IgnoreMessage(j_common_ptr) {}

} // namespace

struct JpegRowDecoder::State {
    const unsigned char* data;
    size_t size;
    jpeg_decompress_struct info;
    ErrorManager errors;
    bool created = false;
};

JpegRowDecoder::JpegRowDecoder(const unsigned char* data, size_t size) : m_state(new State)
{
    m_state->data = data;
    m_state->size = size;
}

JpegRowDecoder::~JpegRowDecoder()
{
    if (m_state->created)
        jpeg_destroy_decompress(&m_state->info);
}

bool JpegRowDecoder::ReadHeader(int& width, int& height)
{
    State& s = *m_state;
    if (s.size == 0)
        return false;
    s.info.err = jpeg_std_error(&s.errors.library);
    s.errors.library.error_exit = EscapeOnError;
    s.errors.library.output_message = IgnoreMessage;
    // No object with a destructor lives between here and the library calls below, so the
    // jump back skips nothing.
    if (setjmp(s.errors.escape))
        return false;
    jpeg_create_decompress(&s.info);
    s.created = true;
    jpeg_mem_src(&s.info, s.data, static_cast<unsigned long>(s.size));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (s.info.out_color_space == JCS_CMYK || s.info.out_color_space == JCS_YCCK)
        return false;
    s.info.out_color_space = JCS_RGB;
    if (s.info.image_width == 0 || s.info.image_height == 0)
        return false;
    width = static_cast<int>(s.info.image_width);
    height = static_cast<int>(s.info.image_height);
    return true;
}

bool JpegRowDecoder::DecodeRows(unsigned char* rgb, RowFeed& feed)
{
    State& s = *m_state;
    JSAMPROW rows[kRowsPerRead];
    if (setjmp(s.errors.escape))
        return false;
    // A progressive picture is read whole here, before its first row comes out.
    jpeg_start_decompress(&s.info);
    if (s.info.output_components != 3 || s.info.output_width != s.info.image_width ||
        s.info.output_height != s.info.image_height)
        return false;
    const size_t stride = static_cast<size_t>(s.info.output_width) * 3;
    const JDIMENSION height = s.info.output_height;
    while (s.info.output_scanline < height) {
        const JDIMENSION first = s.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kRowsPerRead, height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = rgb + (first + i) * stride;
        // Reading from memory never suspends; no rows at all would mean a stuck library.
        if (jpeg_read_scanlines(&s.info, rows, count) == 0)
            return false;
        // The last rows wait for the end of the file: an error there fails the whole picture.
        if (s.info.output_scanline < height)
            feed.Publish(static_cast<int>(s.info.output_scanline));
    }
    jpeg_finish_decompress(&s.info);
    return true;
}
