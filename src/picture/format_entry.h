// One picture format as the format table (format_table.h) holds it: its names, the file
// names and MIME types its files go by, and the steps that read it. Each format's file in
// formats/ defines its entry; the table lists the entries in the order they are
// recognised.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <wx/string.h>

#include "picture/byte_reader.h"
#include "picture/picture_format.h"
#include "picture/picture_header.h"
#include "picture/picture_limits.h"
#include "picture/picture_result.h"

class ByteSource;
class RowDecoder;
struct PictureFormatEntry;

// One extension, lower-case without its dot, and the MIME type of files named so.
struct PictureFileName {
    const char* extension;
    const char* mimeType;
};

// The file names of a format: a view of a constant array.
struct PictureFileNames {
    const PictureFileName* first = nullptr;
    size_t count = 0;
    const PictureFileName* begin() const { return first; }
    const PictureFileName* end() const { return first + count; }
};

template <size_t N>
constexpr PictureFileNames FileNames(const PictureFileName (&names)[N])
{
    return PictureFileNames{names, N};
}

// What a format's decoder is given: the bytes, the header read from them (status Ok, within
// the limits), the format, the name messages call the picture by, and the limits (those
// of drawing bound the decoders that run in a child process).
struct PictureToDecode {
    ByteSource& source;
    const PictureHeader& header;
    const PictureFormatEntry& format;
    const wxString& name;
    const PictureLimits& limits;
};

// Whether pictures of a format are read, or the format is recognised only to be refused
// (its decoder trusts its header in ways a header check cannot cover).
enum class FormatUse { Read, RefusedWhenRecognised };

struct PictureFormatEntry {
    PictureFormat format;
    // As messages print it ("PNG", "WebP"), and its indefinite article as the name is read
    // out ("a", or "an" for "an ICO").
    const char* name;
    const char* article;
    FormatUse use;
    // The extensions and MIME types of its files (none for a refused format).
    PictureFileNames fileNames;
    // True when the bytes are of this format. Looks at the first bytes only.
    bool (*recognise)(ByteReader& bytes);
    // Completes `header` (format set, status UnknownFormat) from the bytes: Ok with the
    // picture's size, Damaged or RefusedFormat with the problem. Null for a refused format.
    PictureHeader (*readHeader)(ByteReader& bytes, PictureHeader header);
    // Decodes the whole picture; the result's image is not OK on failure, with the message.
    // Null for a refused format.
    PictureLoadResult (*decode)(const PictureToDecode& picture);
    // A decoder that fills the picture from the top while its rows are used (row_decoder.h),
    // for bytes that stay alive while it decodes and are dropped afterwards; null for the
    // formats that are decoded whole.
    std::unique_ptr<RowDecoder> (*rowDecoder)(const unsigned char* data, size_t size);

    // The name with its article: "a PNG", "an ICO".
    std::string NameWithArticle() const { return std::string(article) + " " + name; }
};
