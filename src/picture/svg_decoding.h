// SVG pictures, through librsvg, drawn with cairo. The document is read from memory with
// librsvg's default flags: with no base file or address, it loads no other file and
// nothing from the network (only data: addresses inside the document are followed), and
// its limits on document size and nesting stay on.
//
// The size drawn: the document's own width and height (other units than pixels at 96
// dots an inch); a document whose size is missing or relative (percentages) is drawn
// kSvgDrawnLongSide pixels on its long side, with the proportions of its viewBox
// (square without one).
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/picture_header.h"

class wxImage;

constexpr int64_t kSvgDrawnLongSide = 1024;
// The largest side cairo draws (its own limit); longer ones are refused as too large.
constexpr int64_t kSvgMaxSide = 32767;
// The largest SVG file read: the whole document is parsed before its size is known.
constexpr uint64_t kMaxSvgFileBytes = uint64_t{64} << 20;

// Completes `header` (format SVG) by parsing the document: Ok with the size it will be
// drawn at (and kSvgMaxSide as the format's largest side), Damaged when librsvg cannot read it or it has no area, RefusedFormat for a
// file larger than kMaxSvgFileBytes.
PictureHeader ReadSvgHeader(ByteSource& source, PictureHeader header);

// Draws the SVG document in `data` at `width` x `height` pixels (as given by its header)
// into `image`, RGB with alpha where the drawing leaves the background transparent. False
// when it cannot be drawn; throws std::bad_alloc when the picture's memory cannot be had.
bool DecodeSvg(const unsigned char* data, size_t size, int64_t width, int64_t height, wxImage& image);
