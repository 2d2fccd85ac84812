// The two forms in which the art leaves the program: the XHTML document the preview shows,
// or the text alone, one line a row; and which one a file name asks for.
#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

#include "output/html_document.h"

enum class DocumentFormat {
    Html, // the XHTML document the window shows
    Text, // the body alone, every "<br/>" turned into a newline
};

// The extension of the last name in `path`, lower-case without its dot: "png" for
// "dir/Art.PNG"; empty when the name has no dot.
std::string FileNameExtension(const std::string& path);

// The format a file name's extension asks for: .txt text; .html, .htm, .xhtml the
// document (any case); nothing for other names.
std::optional<DocumentFormat> FormatForPath(const std::string& path);

// The bytes of a document body in `format`, UTF-8: the XHTML document, or the text with
// a newline after the last line too (a text stopped before its last line break gets one).
// `look` is the document's.
std::string DocumentBytes(const wxString& body, DocumentFormat format, const DocumentLook& look = DocumentLook::Light);
