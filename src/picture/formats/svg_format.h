// SVG pictures, through librsvg, drawn with cairo. A file is taken for SVG when its first
// 4 KiB are text that opens an <svg> element, after an optional byte order mark, white
// space, XML declaration, comments and document type declaration. The document is read
// from memory with librsvg's default flags: with no base file or address, it loads no
// other file and nothing from the network (only data: addresses inside the document are
// followed), and its limits on document size and nesting stay on. Files of more than
// 64 MB are refused (the whole document is parsed before its size is known).
//
// The size drawn: the document's own width and height (other units than pixels at 96
// dots an inch); a document whose size is missing or relative (percentages) is drawn
// 1024 pixels on its long side, with the proportions of its viewBox (square without
// one); up to 32767 pixels a side, cairo's own limit.
#pragma once

#include "picture/format_entry.h"

extern const PictureFormatEntry kSvgFormat;
