// The names by which picture files of the formats read here are known outside the bytes:
// the file name extensions the window's file dialog lists and the MIME types it asks the
// clipboard for, which the desktop entry offers the program for too. They come from the
// format table (format_table.h), in the order formats are named. The format itself is
// always found from the bytes; these names only help to find the files.
#pragma once

#include <string>
#include <vector>

struct PictureFormatEntry;

// The extensions of every format that is read, each lower-case and then upper-case:
// "png", "PNG", "jpeg", "JPEG", ... (file names are matched with their case).
std::vector<std::string> PictureFileExtensions();

// The MIME types of every format that is read, each once, PNG first.
std::vector<std::string> PictureMimeTypes();

// The format read here whose files go by `extension` (lower-case, without its dot: "jpg"
// gives JPEG); null for any other extension.
const PictureFormatEntry* FormatOfExtension(const std::string& extension);
