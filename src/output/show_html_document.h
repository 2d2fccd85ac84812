// Shows a piece of text art in the preview pane: wraps it into the XHTML document, writes
// that to a new temporary file, has the preview control open it and removes the file; or,
// for a document made away from the GUI thread, writes the file there and leaves it for
// the control to take (KrevoWebControl::TakeDocument).
#pragma once

#include <string_view>

#include <wx/string.h>

#include "output/html_document.h"

class KrevoWebControl;

// Writes the document for `body` (font variant for a non-zero `fontSize`, plain for 0) to
// a new file "KrevoImg-..." in the temporary directory, tells `control` to open it
// (nothing is opened without a control) and removes the file before returning. Failures
// are not reported. `look` chooses the page's colours; art fitted in a place's font is
// drawn as that place shows it (PreviewDocumentUtf8), here and in the writers below.
void ShowHtmlDocument(wxString body, int fontSize, KrevoWebControl* control, DocumentLook look = DocumentLook::Light);

// Whether art fitted in a place's font is drawn (the document the preview shows for good)
// or left as text in that font (a quick document, while a run's text grows).
enum class PreviewDrawing { WhenFitted, Never };

// Writes the document for `body` to a new file "KrevoImg-..." in the temporary directory
// and returns its path, or an empty path when it could not be written (nothing is left
// then). Needs no window: may run on any thread.
wxString WriteTemporaryDocument(const wxString& body, int fontSize, DocumentLook look,
                                PreviewDrawing drawing = PreviewDrawing::WhenFitted);
// The same for a body already encoded as UTF-8 (DocumentBodyBytes).
wxString WriteTemporaryDocument(std::string_view bodyBytes, int fontSize, DocumentLook look);

// A document file written for the preview: removed with this object unless handed on.
class DocumentFile {
public:
    DocumentFile() = default;
    explicit DocumentFile(const wxString& path) : m_path(path) {}
    ~DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    bool Exists() const { return !m_path.empty(); }
    const wxString& Path() const { return m_path; }
    // The file is someone else's now.
    void Release() { m_path.clear(); }
    // Takes the file of `other` in place of this one's, which is removed.
    void Replace(DocumentFile& other);

private:
    wxString m_path;
};
