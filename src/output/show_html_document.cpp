#include "output/show_html_document.h"

#include <functional>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "output/art_drawing.h"
#include "output/html_document.h"
#include "output/web_control.h"

namespace {

// A new file under a unique name; the writer fills it, and a failed one goes again.
wxString WriteNewDocument(const std::function<bool(wxFFile&)>& write)
{
    // A worker thread has no one to show the library's messages to: a failure is told by
    // the empty path alone.
    wxLogNull quiet;
    const wxString path = wxFileName::CreateTempFileName("KrevoImg-");
    if (path.empty())
        return path;
    bool written = false;
    {
        wxFFile file(path, "wb");
        written = file.IsOpened() && write(file);
        written = file.Close() && written;
    }
    if (written)
        return path;
    wxRemoveFile(path);
    return wxString();
}

bool WriteAll(wxFFile& file, std::string_view bytes)
{
    return bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size();
}

// The preview's document of `body` with art fitted in a place's font drawn.
std::string DrawnPreviewBytes(const wxString& body, int fontSize, const DocumentLook& look)
{
    std::string bytes;
    AppendUtf8(bytes, body);
    return PreviewDocumentUtf8(bytes, fontSize, look);
}

} // namespace

void ShowHtmlDocument(wxString body, int fontSize, KrevoWebControl* control, DocumentLook look)
{
    // Creates the file empty under a new unique name, which reserves the name.
    const wxString path = wxFileName::CreateTempFileName("KrevoImg-");
    // When this fails the control is shown the empty file created above (or nothing at
    // all when there is no name); either way the caller is told nothing.
    if (!path.empty()) {
        if (look.place) {
            wxFFile file(path, "wb");
            if (file.IsOpened())
                WriteAll(file, DrawnPreviewBytes(body, fontSize, look));
        } else {
            WriteHtmlDocumentFile(path, body, fontSize, look);
        }
    }
    // The control reads the document before OpenLocation returns, so the file can go
    // right after.
    if (control)
        control->OpenLocation(path, 0, nullptr);
    if (!path.empty())
        wxRemoveFile(path);
}

wxString WriteTemporaryDocument(const wxString& body, int fontSize, DocumentLook look, PreviewDrawing drawing)
{
    if (look.place && drawing == PreviewDrawing::WhenFitted)
        return WriteNewDocument(
            [&](wxFFile& file) { return WriteAll(file, DrawnPreviewBytes(body, fontSize, look)); });
    return WriteNewDocument(
        [&](wxFFile& file) { return WriteAll(file, BuildHtmlDocumentUtf8(body, fontSize, look)); });
}

wxString WriteTemporaryDocument(std::string_view bodyBytes, int fontSize, DocumentLook look)
{
    if (look.place)
        return WriteNewDocument(
            [&](wxFFile& file) { return WriteAll(file, PreviewDocumentUtf8(bodyBytes, fontSize, look)); });
    return WriteNewDocument([&](wxFFile& file) {
        return WriteAll(file, HtmlDocumentStartUtf8(fontSize, look)) && WriteAll(file, bodyBytes) &&
               WriteAll(file, HtmlDocumentEndUtf8(fontSize, look));
    });
}

DocumentFile::~DocumentFile()
{
    if (!m_path.empty())
        wxRemoveFile(m_path);
}

void DocumentFile::Replace(DocumentFile& other)
{
    if (!m_path.empty())
        wxRemoveFile(m_path);
    m_path.clear();
    m_path.swap(other.m_path);
}
