// libjpeg as the JPEG decoders here set it up: an error jumps back to the caller's setjmp,
// messages are kept quiet (as in the library's handler with its messages off), and the
// warnings that tell of a file ending before its picture's data are noted, so that the
// part missing can be told (data_shortfall.h). The library itself goes on past the end:
// it fills what is missing with grey.
//
// The data is found missing when the library, having read to the end of the bytes, needs
// more of a scan's data than it had (with Huffman coding: "premature end of data segment"
// after "premature end of file"). For a picture of one sequential scan the part missing
// is the rows from the band of rows being decoded then on; for a progressive picture (or
// sequential scans of one component each) the part missing is not told in figures, and a
// progressive picture whose scans were all read whole is found complete from the
// precision of its coefficients.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "picture/data_shortfall.h"

struct JpegErrors {
    jpeg_error_mgr library;
    jmp_buf escape;
    // The library read past the end of the bytes.
    bool endReached = false;
    // It then lacked data inside a scan: where, and whether the picture is that one scan.
    bool dataMissing = false;
    JDIMENSION rowsWithData = 0;
    bool oneSequentialScan = false;
};

// Makes `info` report to `errors`; call before jpeg_create_decompress.
void UseJpegErrors(jpeg_decompress_struct& info, JpegErrors& errors);

// What the file lacked of the picture's data: call once the last row is read and before
// jpeg_finish_decompress, which frees the coefficient precisions looked at.
DataShortfall JpegShortfall(const jpeg_decompress_struct& info, const JpegErrors& errors);

// Decodes the JPEG in `data` with its rows thrown away, to find what the file lacks, for
// pictures that the library's handler decodes. No shortfall when it cannot be decoded.
DataShortfall MeasureJpegShortfall(const unsigned char* data, size_t size);
