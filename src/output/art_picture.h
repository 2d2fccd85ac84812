// The art written as a PNG picture: drawn as it will be seen (ArtPainter: the place's font,
// size, line height and colours, or the page's own font for art fitted to no place), with
// kDrawingMargin pixels around the grid, as the preview draws it. The picture is drawn and
// encoded a band of rows at a time, so a large art needs the memory of one band and the
// encoder's, never of the whole picture. The same writing serves the window's Save As and
// Copy as picture and the command line.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "output/html_document.h"

// The widest picture written, in pixels (the drawing surface's limit); a picture may be as
// tall as PNG allows.
constexpr int kWidestPicture = 32767;
// The tallest picture, in pixels (PNG's limit on rows).
constexpr long long kTallestPicture = 0x7FFFFFFF;

// The look the art is drawn in as a picture: as it will be seen where it is pasted, in the
// font of the place it was fitted for, else of the place chosen (`targetProfile`; the page's
// own for Anywhere and a number of characters), light text on a dark ground when `dark`.
DocumentLook PictureLook(std::optional<FontProfileId> fittedFor, FontProfileId targetProfile, bool dark);

// Takes the PNG's bytes as they are encoded; false stops the writing.
using PictureSink = std::function<bool(const char* data, size_t size)>;

struct ArtPictureOptions {
    // Written as the picture's "Description" text (an iTXt chunk, UTF-8) when not empty.
    std::string description;
    // Rows drawn at a time; 0: as many as make about kBandBytes.
    int bandRows = 0;
};
constexpr size_t kBandBytes = 4 << 20;

// Draws `lines` (UTF-8, as BodyLines gives them) in `look` and hands the PNG to `sink`.
// Returns an empty string, or what went wrong in one line (a picture too wide, the drawing
// or the sink failing).
std::string WriteArtPicture(const std::vector<std::string>& lines, const DocumentLook& look,
                            const ArtPictureOptions& options, const PictureSink& sink);
// The same to a stream; a stream that fails to take the bytes is reported.
std::string WriteArtPicture(const std::vector<std::string>& lines, const DocumentLook& look,
                            const ArtPictureOptions& options, std::ostream& out);
// The same for the art whose document body is `body` (its lines are BodyLines').
std::string WriteArtPicture(const wxString& body, const DocumentLook& look, const ArtPictureOptions& options,
                            const PictureSink& sink);
