// Saving the art to a file a person chose: the format follows the file name, and the file
// is replaced only once the whole document is written.
#pragma once

#include <string>

#include <wx/string.h>

#include "output/html_document.h"

// Writes the document body `body` to `path` as plain text, as the XHTML document or as the
// PNG picture, by the name's extension (see FormatForPath), through a temporary file beside
// it that is renamed over the path at the end. Returns an empty string when the file was
// written, or what went wrong: a name without a known extension, the picture's problem, or
// the file system's reason. The document has the look `look` and the `description` (see
// DocumentBytes).
std::string SaveDocument(const std::string& path, const wxString& body, const DocumentLook& look = DocumentLook::Light,
                         const std::string& description = std::string());
