#include "ui/art_export.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>

#include "output/document_format.h"

std::string ArtText(const wxString& body, const PasteBoxes& boxes, long box)
{
    if (box <= 0)
        return DocumentBytes(body, DocumentFormat::Text);
    if (static_cast<size_t>(box) > boxes.Count())
        return std::string();
    return DocumentBytes(boxes.BoxText(static_cast<size_t>(box - 1)), DocumentFormat::Text);
}

bool PutTextOnClipboard(const std::string& utf8)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    // A text object alone: the place it is pasted into gets the characters, never markup.
    const bool set = wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(utf8.data(), utf8.size())));
    wxTheClipboard->Flush();
    return set;
}

wxString SaveWildcard()
{
    return _("Plain text (*.txt)|*.txt|XHTML document (*.xhtml;*.html;*.htm)|*.xhtml;*.html;*.htm");
}

wxString PathWithExtension(const wxString& path, int filterIndex)
{
    if (path.empty() || FormatForPath(path.utf8_string()))
        return path;
    return path + (filterIndex == 1 ? ".xhtml" : ".txt");
}
