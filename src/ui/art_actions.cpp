// Getting the art out of the window: Copy (the whole art or the box chosen, as plain text)
// and Save As (plain text or the document, by the file's extension).
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>

#include "engine/status_text.h"
#include "output/document_format.h"
#include "output/document_saving.h"
#include "ui/art_export.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"

namespace {

wxString NoArtYetText()
{
    return _("There is no art yet: Calculate first.");
}

} // namespace

std::string KrevoImgFrame::ChosenArtText() const
{
    // An empty text while no art has been made.
    if (!m_art.made)
        return std::string();
    // ArtText is given the output text settings, the art's boxes and the box spin control's value.
    return ArtText(conversionSettings.outputText, m_art.boxes, SpinCtrlBox->GetValue());
}

void KrevoImgFrame::CopyArt()
{
    const std::string text = ChosenArtText();
    // When the clipboard fails, the status says that nothing was copied, and no count is shown.
    if (!PutTextOnClipboard(text)) {
        StatusBar1->SetStatusText(_("The clipboard could not be opened: nothing was copied."), 0);
        return;
    }
    // Counts characters as wxString counts them, not UTF-8 bytes: "é" takes two bytes but counts
    // once.
    const double characters = static_cast<double>(wxString::FromUTF8(text.data(), text.size()).length());
    const long box = SpinCtrlBox->GetValue();
    // A positive box is named along with the number of boxes; otherwise the whole art is reported.
    StatusBar1->SetStatusText(
        box > 0 ? wxString::Format(_("Box %ld of %s copied: %s characters."), box,
                                   FormatCount(static_cast<double>(m_art.boxes.Count())), FormatCount(characters))
                : wxString::Format(_("The art is copied: %s characters."), FormatCount(characters)),
        0);
}

void KrevoImgFrame::OnCopy(wxCommandEvent& event)
{
    (void)event;
    // Refused with the same sentence while a conversion runs as well as before any art is made.
    if (!m_art.made || IsConverting()) {
        StatusBar1->SetStatusText(NoArtYetText(), 0);
        return;
    }
    CopyArt();
}

wxString KrevoImgFrame::SelectSavePath()
{
    // A selector set in m_savePathSelector takes the dialog's place.
    if (m_savePathSelector)
        return m_savePathSelector(this);
    wxFileDialog dialog(this, _("Save the art"), wxEmptyString, "krevo-art.txt", SaveWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Cancelling gives an empty path, which OnSaveAs takes as nothing to save.
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    // The chosen filter's index goes with the path to PathWithExtension.
    return PathWithExtension(dialog.GetPath(), dialog.GetFilterIndex());
}

void KrevoImgFrame::SaveArt(const wxString& path)
{
    const std::string problem = SaveDocument(path.utf8_string(), conversionSettings.outputText);
    // A non-empty problem text means the document was not written.
    if (!problem.empty()) {
        const wxString message = wxString::Format(_("The art was not saved: %s"), wxString::FromUTF8(problem));
        StatusBar1->SetStatusText(message, 0);
        // The failure is shown both in the status bar and in a message.
        ShowErrorMessage(message, _("Save As"));
        return;
    }
    // The wording depends on the format that FormatForPath finds for the path.
    const bool text = FormatForPath(path.utf8_string()) == DocumentFormat::Text;
    StatusBar1->SetStatusText(text ? wxString::Format(_("Saved as text: %s"), path)
                                   : wxString::Format(_("Saved as a document: %s"), path),
                              0);
}

void KrevoImgFrame::OnSaveAs(wxCommandEvent& event)
{
    (void)event;
    if (!m_art.made || IsConverting()) {
        StatusBar1->SetStatusText(NoArtYetText(), 0);
        return;
    }
    const wxString path = SelectSavePath();
    // An empty path, from a cancelled dialog or selector, saves nothing.
    if (!path.empty())
        SaveArt(path);
}
