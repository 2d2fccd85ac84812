// The table of picture formats: one entry per format (format_entry.h), each defined with
// its recognition, header checks and decoding in its own file in formats/. The table
// drives recognition (format_recognition.h), decoding and the row decoders
// (picture_loading.h, arriving_picture.h) and every list of formats: the message for a
// file of no known format, the command line's help, the file dialog's extensions and the
// MIME types of the clipboard and the desktop entry (picture_file_types.h).
//
// A new format is a file in formats/ that defines its entry, its value in PictureFormat
// (picture_format.h: where it is named among the others) and its row in the table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "picture/format_entry.h"
#include "picture/picture_format.h"

// The entries in the order they are recognised: the first that takes the bytes names
// their format. The order matters where signatures overlap (an icon directory can pass for
// a TGA header, a PNM comment can name an "ftyp" box), and TGA, which has no signature,
// comes last.
const std::vector<const PictureFormatEntry*>& PictureFormatTable();

// The entry of `format`; for Unknown, one named "unknown" that reads nothing.
const PictureFormatEntry& FormatEntry(PictureFormat format);

// The formats that are read (not the ones refused when recognised), in the order formats
// are named (picture_format.h).
std::vector<const PictureFormatEntry*> ReadFormats();

// "PNG", "JPEG", ...; "unknown" for Unknown.
const char* PictureFormatName(PictureFormat format);
// The name with its indefinite article, as it is read out: "a PNG", "an ICO".
std::string PictureFormatWithArticle(PictureFormat format);

// The names of the first `most` formats of ReadFormats(), joined by ", ":
// "PNG, JPEG, GIF, ...".
std::string ReadFormatList(size_t most = SIZE_MAX);
