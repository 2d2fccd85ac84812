// The forms in which the art leaves the program: the XHTML document the preview shows, the
// text alone, one line a row, or the art drawn as a picture; and which one a file name asks
// for.
#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

#include "output/html_document.h"

enum class DocumentFormat {
    Html, // the XHTML document the window shows
    Text, // the body alone, every "<br/>" turned into a newline
    Png,  // the art drawn as it will be seen, a PNG picture (see art_picture.h)
};

// The extension of the last name in `path`, lower-case without its dot: "png" for
// "dir/Art.PNG"; empty when the name has no dot.
std::string FileNameExtension(const std::string& path);

// The format a file name's extension asks for: .txt text; .html, .htm, .xhtml the
// document; .png the picture (any case); nothing for other names.
std::optional<DocumentFormat> FormatForPath(const std::string& path);

// The bytes of a document body in `format`, UTF-8: the XHTML document, or the text with
// a newline after the last line too (a text stopped before its last line break gets one),
// or the PNG picture (empty when it cannot be drawn). `look` is the document's. A
// `description` is added to the document, the text and the picture as art_description.h and
// art_picture.h say; none leaves them as they are.
std::string DocumentBytes(const wxString& body, DocumentFormat format, const DocumentLook& look = DocumentLook::Light,
                          const std::string& description = std::string());
