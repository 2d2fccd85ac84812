/*
 * Chooses an output format from a file name's extension and turns a document body into that
 * format's bytes. FormatForPath relies on FileNameExtension, and DocumentBytes builds the XHTML
 * from the html_document pieces, the PNG by drawing it into memory, or the text by turning line
 * breaks into newlines.
 */
#include "output/document_format.h"

#include <cctype>
#include <utility>

#include "engine/run_settings.h"
#include "output/art_description.h"
#include "output/art_picture.h"
#include "output/html_document.h"

std::string FileNameExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // A dot followed by a slash belongs to a folder, not the name: "dir.v2/art" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::string();
    std::string extension = path.substr(dot + 1);
    // Cast to unsigned char first, so bytes above 127 are not passed to tolower as negative
    // values.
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
    if (extension == "png")
        return DocumentFormat::Png;
    return std::nullopt;
}

std::string DocumentBytes(const wxString& body, DocumentFormat format, const DocumentLook& look,
                          const std::string& description)
{
    if (format == DocumentFormat::Html) {
        if (description.empty())
            return BuildHtmlDocumentUtf8(body, kPreviewFontSize, look);
        // With a description the header and footer are wrapped by the described page pieces and
        // the body is encoded between them.
        std::string page = DescribedPageStart(HtmlDocumentStartUtf8(kPreviewFontSize, look), description);
        AppendUtf8(page, body);
        return page + DescribedPageEnd(HtmlDocumentEndUtf8(kPreviewFontSize, look), description);
    }
    if (format == DocumentFormat::Png) {
        std::string png;
        // The sink only collects the bytes and never refuses them, so a failure can come only from
        // drawing.
        const std::string problem = WriteArtPicture(body, look, ArtPictureOptions{description}, [&png](const char* data, size_t size) {
            png.append(data, size);
            return true;
        });
        // Any problem gives an empty result, never a partial picture.
        return problem.empty() ? png : std::string();
    }
    wxString text(body);
    text.Replace(wxT("<br/>"), wxT("\n"));
    // For example "a<br/>b" becomes "a\nb\n", and "a\n" stays as it is.
    if (!text.EndsWith(wxT("\n")))
        text += wxT("\n");
    std::string bytes;
    AppendUtf8(bytes, text);
    return TextWithDescription(std::move(bytes), description);
}
