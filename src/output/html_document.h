// The XHTML document that carries a piece of text art: a fixed header, the body as given
// (already holding its own markup, never escaped) and a fixed footer. No window code here.
#pragma once

#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

// How the page looks: dark text on the browser's light ground in the font the document asks
// for (the document that is saved and written by the command line); or, in the preview, in
// a font every machine with the program has (DejaVu Sans before the document's Verdana, so
// that the art keeps its proportions whatever else is installed), dark on light or light
// on a dark ground, the way a chat with a dark theme shows the art.
enum class DocumentLook {
    Light,
    Preview,
    Dark,
};

// The three lines header, body, footer. A non-zero font size (negative ones included)
// wraps the body in <font size="N">...</font>; size 0 leaves it bare.
wxArrayString BuildHtmlDocumentLines(const wxString& body, int fontSize, DocumentLook look = DocumentLook::Light);

// Appends `text` to `bytes` as UTF-8; a character that cannot be encoded (a lone
// surrogate, a value past U+10FFFF) is written as U+FFFD.
void AppendUtf8(std::string& bytes, const wxString& text);
// The same for the characters of `text` from index `from` to its end.
void AppendUtf8(std::string& bytes, const wxString& text, size_t from);
// Writes the UTF-8 of the characters [p, end) at `out`, which needs room for the encoded
// bytes and one byte past them (four bytes a character and one more always do); returns
// the end of what was written. Unencodable characters become U+FFFD, as above.
char* EncodeUtf8(const wxStringCharType* p, const wxStringCharType* end, char* out);

// The document bytes before the body (header line and its line end) and after it (the
// body's line end, the footer line and its line end).
std::string HtmlDocumentStartUtf8(int fontSize, DocumentLook look = DocumentLook::Light);
std::string HtmlDocumentEndUtf8(int fontSize);

// The bytes of the document file: every line followed by "\n", UTF-8 without a
// byte-order mark. The start, the body and the end above, one after the other.
std::string BuildHtmlDocumentUtf8(const wxString& body, int fontSize, DocumentLook look = DocumentLook::Light);

// Writes the document bytes to `path`, replacing what is there. Returns false when the
// file cannot be opened or fully written.
bool WriteHtmlDocumentFile(const wxString& path, const wxString& body, int fontSize,
                           DocumentLook look = DocumentLook::Light);
