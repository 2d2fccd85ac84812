#include "picture/formats/jpeg_library.h"

#include <algorithm>
#include <vector>

#include <jerror.h>

namespace {

extern "C" void EscapeOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

extern "C" void IgnoreMessage(j_common_ptr) {}

// Warnings have level -1; the library emits them in the decoder's own order, so the
// first end-of-data warning after the end of the bytes marks where data went missing.
extern "C" void NoteWarning(j_common_ptr common, int level)
{
    if (level >= 0 || !common->is_decompressor)
        return;
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(common->err);
    ++errors.library.num_warnings;
    const auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    const int code = errors.library.msg_code;
    const bool inScan = info.input_iMCU_row < info.total_iMCU_rows && info.input_scan_number > 0;
    // Arithmetic coding reads no further than it decodes and names no missing data itself.
    const bool missingNow = code == JWRN_JPEG_EOF ? info.arith_code && inScan
                                                  : code == JWRN_HIT_MARKER && errors.endReached;
    if (code == JWRN_JPEG_EOF)
        errors.endReached = true;
    if (!missingNow || errors.dataMissing)
        return;
    errors.dataMissing = true;
    errors.rowsWithData = info.input_iMCU_row * static_cast<JDIMENSION>(info.max_v_samp_factor) * DCTSIZE;
    errors.oneSequentialScan = !info.progressive_mode && info.comps_in_scan == info.num_components;
}

// Every coefficient of every component known to its last bit.
bool AllCoefficientsWhole(const jpeg_decompress_struct& info)
{
    if (!info.coef_bits)
        return false;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0)
                return false;
    return true;
}

// Rows read per call by the measuring decoder.
constexpr JDIMENSION kRowsPerRead = 16;

// The decompression, apart from everything that lives across the library's jump back on error.
struct Measuring {
    jpeg_decompress_struct info;
    JpegErrors errors;
    bool created = false;

    Measuring() = default;
    Measuring(const Measuring&) = delete;
    Measuring& operator=(const Measuring&) = delete;
    ~Measuring()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool Measure(Measuring& m, const unsigned char* data, size_t size, std::vector<JSAMPLE>& rows,
             DataShortfall& shortfall)
{
    UseJpegErrors(m.info, m.errors);
    if (setjmp(m.errors.escape))
        return false;
    jpeg_create_decompress(&m.info);
    m.created = true;
    jpeg_mem_src(&m.info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&m.info, TRUE) != JPEG_HEADER_OK)
        return false;
    jpeg_start_decompress(&m.info);
    const size_t stride = static_cast<size_t>(m.info.output_width) * static_cast<size_t>(m.info.output_components);
    rows.resize(stride * kRowsPerRead);
    JSAMPROW pointers[kRowsPerRead];
    for (JDIMENSION i = 0; i < kRowsPerRead; ++i)
        pointers[i] = rows.data() + i * stride;
    while (m.info.output_scanline < m.info.output_height)
        if (jpeg_read_scanlines(&m.info, pointers, kRowsPerRead) == 0)
            return false;
    shortfall = JpegShortfall(m.info, m.errors);
    jpeg_finish_decompress(&m.info);
    return true;
}

} // namespace

void UseJpegErrors(jpeg_decompress_struct& info, JpegErrors& errors)
{
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = EscapeOnError;
    errors.library.output_message = IgnoreMessage;
    errors.library.emit_message = NoteWarning;
}

DataShortfall JpegShortfall(const jpeg_decompress_struct& info, const JpegErrors& errors)
{
    DataShortfall shortfall;
    if (!errors.endReached)
        return shortfall;
    if (errors.dataMissing) {
        shortfall.cutShort = true;
        if (errors.oneSequentialScan) {
            shortfall.needed = info.image_height;
            shortfall.present = std::min<uint64_t>(errors.rowsWithData, info.image_height);
        }
        return shortfall;
    }
    // Every scan read was read whole: a sequential picture of one scan is complete, a
    // progressive one when its scans gave every coefficient to its last bit.
    const bool complete = info.progressive_mode ? AllCoefficientsWhole(info) : info.comps_in_scan == info.num_components;
    shortfall.cutShort = !complete;
    return shortfall;
}

DataShortfall MeasureJpegShortfall(const unsigned char* data, size_t size)
{
    if (size == 0)
        return DataShortfall();
    Measuring m;
    std::vector<JSAMPLE> rows;
    DataShortfall shortfall;
    return Measure(m, data, size, rows, shortfall) ? shortfall : DataShortfall();
}
