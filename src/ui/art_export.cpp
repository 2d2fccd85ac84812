/*
 * Turns the art's document body into what leaves the window. ArtText picks the whole text or one
 * box; each clipboard function holds the clipboard for a single set and flush. Save As runs
 * SuggestedSavePlace, then AskSavePath, which passes the dialog's path through PathWithExtension,
 * then SaveArtAs. The status text from SaveArtAs and from CopiedStatus goes to the status bar. The
 * extension table in PathWithExtension follows the order of the three filters in SaveWildcard, so
 * the two must change together.
 */
#include "ui/art_export.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "output/document_format.h"
#include "output/document_saving.h"
#include "status/status_text.h"

std::string ArtText(const wxString& body, const PasteBoxes& boxes, long box)
{
    // Zero or any negative box gives the whole art.
    if (box <= 0)
        return DocumentBytes(body, DocumentFormat::Text);
    // Boxes count from 1, so this check comes before the subtraction keeps the index in range: box
    // 1 reads index 0, and box 3 of 2 gives empty.
    if (static_cast<size_t>(box) > boxes.Count())
        return std::string();
    return DocumentBytes(boxes.BoxText(static_cast<size_t>(box - 1)), DocumentFormat::Text);
}

bool PutTextOnClipboard(const std::string& utf8)
{
    wxClipboardLocker locker;
    // The locker opens the clipboard for this scope and closes it on return; if it cannot open,
    // nothing is set.
    if (!locker)
        return false;
    // A text object alone: the place it is pasted into gets the characters, never markup.
    const bool set = wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(utf8.data(), utf8.size())));
    // Flush asks the system to keep the data once the program ends.
    wxTheClipboard->Flush();
    return set;
}

bool PutPictureOnClipboard(const std::string& png)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    // SetData takes ownership of the object, so it is not deleted here.
    auto* picture = new wxCustomDataObject(wxDataFormat("image/png"));
    picture->SetData(png.size(), png.data());
    const bool set = wxTheClipboard->SetData(picture);
    wxTheClipboard->Flush();
    return set;
}

wxString SaveWildcard()
{
    return _("Plain text (*.txt)|*.txt|XHTML document (*.xhtml;*.html;*.htm)|*.xhtml;*.html;*.htm|"
             "PNG picture (*.png)|*.png");
}

wxString PathWithExtension(const wxString& path, int filterIndex)
{
    // An empty path, as from a cancelled dialog, or one whose extension FormatForPath knows, such
    // as "art.htm", is kept as it is.
    if (path.empty() || FormatForPath(path.utf8_string()))
        return path;
    const char* const extensions[] = {".txt", ".xhtml", ".png"};
    // An index out of range falls back to ".txt". For example, "art" with filter 2 becomes
    // "art.png".
    return path + extensions[filterIndex >= 0 && filterIndex < 3 ? filterIndex : 0];
}

SavePlace SuggestedSavePlace(const wxString& picturePath, const wxString& lastSaveFolder)
{
    SavePlace place;
    place.name = "krevo-art.txt";
    place.folder = lastSaveFolder;
    if (picturePath.empty())
        return place;
    const wxFileName picture(picturePath);
    if (!picture.GetName().empty())
        place.name = picture.GetName() + "-art.txt";
    // The folder saved to last wins over the picture's own folder.
    if (place.folder.empty())
        place.folder = picture.GetPath();
    return place;
}

wxString AskSavePath(wxWindow* parent, const SavePlace& place)
{
    wxFileDialog dialog(parent, _("Save the art"), place.folder, place.name, SaveWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return PathWithExtension(dialog.GetPath(), dialog.GetFilterIndex());
}

SavedArt SaveArtAs(const wxString& path, const wxString& body, const DocumentLook& look,
                   const std::string& description)
{
    SavedArt saved;
    const std::string problem = SaveDocument(path.utf8_string(), body, look, description);
    if (!problem.empty()) {
        saved.status = wxString::Format(_("The art was not saved: %s"), wxString::FromUTF8(problem));
        return saved;
    }
    saved.saved = true;
    const std::optional<DocumentFormat> format = FormatForPath(path.utf8_string());
    // Any saved format other than text or PNG is reported as a document.
    saved.status = format == DocumentFormat::Text  ? wxString::Format(_("Saved as text: %s"), path)
                   : format == DocumentFormat::Png ? wxString::Format(_("Saved as a picture: %s"), path)
                                                   : wxString::Format(_("Saved as a document: %s"), path);
    return saved;
}

wxString CopiedStatus(long box, size_t boxes, const std::string& utf8)
{
    // Counts characters of the decoded string, not UTF-8 bytes: "é" is two bytes but one
    // character.
    const double characters = static_cast<double>(wxString::FromUTF8(utf8.data(), utf8.size()).length());
    return box > 0 ? wxString::Format(_("Box %ld of %s copied: %s characters."), box,
                                      FormatCount(static_cast<double>(boxes)), FormatCount(characters))
                   : wxString::Format(_("The art is copied: %s characters."), FormatCount(characters));
}
