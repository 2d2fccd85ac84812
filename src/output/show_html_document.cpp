#include "output/show_html_document.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "output/html_document.h"
#include "output/web_control.h"

void ShowHtmlDocument(wxString body, int fontSize, KrevoWebControl* control, DocumentLook look)
{
    // Creates the file empty under a new unique name, which reserves the name.
    const wxString path = wxFileName::CreateTempFileName("KrevoImg-");
    // When this fails the control is shown the empty file created above (or nothing at
    // all when there is no name); either way the caller is told nothing.
    if (!path.empty())
        WriteHtmlDocumentFile(path, body, fontSize, look);
    // The control reads the document before OpenLocation returns, so the file can go
    // right after.
    if (control)
        control->OpenLocation(path, 0, nullptr);
    if (!path.empty())
        wxRemoveFile(path);
}
