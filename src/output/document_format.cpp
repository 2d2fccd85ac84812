#include "output/document_format.h"

#include <cctype>

#include "engine/run_settings.h"
#include "output/html_document.h"

std::string FileNameExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::optional<DocumentFormat> FormatForPath(const std::string& path)
{
    const std::string extension = FileNameExtension(path);
    if (extension == "txt")
        return DocumentFormat::Text;
    if (extension == "html" || extension == "htm" || extension == "xhtml")
        return DocumentFormat::Html;
    return std::nullopt;
}

std::string DocumentBytes(const wxString& body, DocumentFormat format, const DocumentLook& look)
{
    if (format == DocumentFormat::Html)
        return BuildHtmlDocumentUtf8(body, kPreviewFontSize, look);
    wxString text(body);
    text.Replace(wxT("<br/>"), wxT("\n"));
    if (!text.EndsWith(wxT("\n")))
        text += wxT("\n");
    std::string bytes;
    AppendUtf8(bytes, text);
    return bytes;
}
