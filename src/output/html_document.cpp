#include "output/html_document.h"

#include <wx/ffile.h>
#include <wx/intl.h>

namespace {
// Pieces of the header shared by both variants: XML declaration, document type, root
// element, head, and the body start tag that sets the typeface.
#define KREVO_DOCUMENT_HEADER_START                                                        \
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"                                           \
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "                          \
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"                               \
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">"                                        \
    "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/> </head>" \
    "  <body style=\"font-family:Verdana;font-size:6px;\">"

const char plainHeader[] = KREVO_DOCUMENT_HEADER_START;
// Looked up as a translatable message, then formatted with the size.
const char fontHeaderTemplate[] = KREVO_DOCUMENT_HEADER_START "<font size=\"%i\">";
#undef KREVO_DOCUMENT_HEADER_START

const char plainFooter[] = "</body></html>";
const char fontFooter[] = "</font></body></html>";
} // namespace

wxArrayString BuildHtmlDocumentLines(const wxString& body, int fontSize)
{
    wxArrayString lines;
    if (fontSize != 0) {
        wxString header;
        header.Printf(wxGetTranslation(fontHeaderTemplate), fontSize);
        lines.Add(header);
        lines.Add(body);
        lines.Add(fontFooter);
    } else {
        lines.Add(plainHeader);
        lines.Add(body);
        lines.Add(plainFooter);
    }
    return lines;
}

std::string BuildHtmlDocumentUtf8(const wxString& body, int fontSize)
{
    std::string bytes;
    for (const wxString& line : BuildHtmlDocumentLines(body, fontSize)) {
        const wxScopedCharBuffer utf8 = line.utf8_str();
        bytes.append(utf8.data(), utf8.length());
        bytes.push_back('\n');
    }
    return bytes;
}

bool WriteHtmlDocumentFile(const wxString& path, const wxString& body, int fontSize)
{
    const std::string bytes = BuildHtmlDocumentUtf8(body, fontSize);
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    const bool written = bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size();
    const bool closed = file.Close();
    return written && closed;
}
