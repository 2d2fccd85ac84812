// Opening a picture: the "Open New Image" button, the prompt of a Calculate click with no
// picture shown, and the other ways in (recent files, a drop, a paste, the command line),
// which all end in ShowPictureFromFile or, for pasted bytes, OpenPastedPicture. The frame
// keeps the picture as loaded; the image view shows a copy of it as the Picture group
// reads it.
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "engine/conversion_settings.h"
#include "picture/picture_input.h"
#include "engine/reading_preview.h"
#include "ui/krevo_frame.h"
#include "ui/view_copy.h"

wxString KrevoImgFrame::SelectImageFile()
{
    const wxString path = m_fileSelector ? m_fileSelector(this) : RunPictureDialog(this, PictureDialog());
    if (!path.empty())
        m_lastFolder = wxFileName(path).GetPath();
    return path;
}

void KrevoImgFrame::ShowErrorMessage(const wxString& message, const wxString& caption)
{
    if (m_messageShower) {
        m_messageShower(message, caption);
        return;
    }
    wxMessageBox(message, caption, wxICON_ERROR);
}

void KrevoImgFrame::ShowPictureFromFile(const wxString& path)
{
    // The loader checks the picture's size before decoding it and turns every failure into
    // one message.
    const PictureLoadResult loaded = LoadPicture(path);
    ShowLoadedPicture(loaded);
    if (loaded.IsOk()) {
        m_recentFiles->AddFileToHistory(path);
    } else if (loaded.status == PictureLoadStatus::NotFound) {
        // A recent file that has gone away leaves the list.
        for (size_t i = 0; i < m_recentFiles->GetCount(); ++i) {
            if (m_recentFiles->GetHistoryFile(i) == path) {
                m_recentFiles->RemoveFileFromHistory(i);
                break;
            }
        }
    }
}

void KrevoImgFrame::ShowLoadedPicture(const PictureLoadResult& loaded)
{
    // The message goes to the user through the library's error log: a box once events
    // run, also when the picture came with a drop or at start-up.
    if (!loaded.IsOk())
        wxLogError("%s", loaded.message);
    SetPicture(loaded.IsOk() ? loaded.image : wxImage());
    m_pictureWarning = loaded.warning;
    if (!loaded.warning.empty())
        StatusBar1->SetStatusText(loaded.warning, 0);
}

void KrevoImgFrame::SetPicture(const wxImage& picture)
{
    m_picture = picture;
    PictureReplaced();
    m_viewPicture = ViewCopy(picture);
    m_automaticThreshold = AutomaticThresholdPercent(m_viewPicture);
    m_pictureWarning.clear();
    // With no picture, Calculate asks for one.
    conversionSettings.askForImage = !m_picture.IsOk();
    RefreshPictureGroup();
}

bool KrevoImgFrame::EnsureSourcePicture()
{
    if (m_picture.IsOk())
        return true;
    const wxString path = SelectImageFile();
    if (!path.empty())
        ShowPictureFromFile(path);
    return m_picture.IsOk();
}

void KrevoImgFrame::ConvertShownPicture()
{
    if (!m_picture.IsOk() || m_converting)
        return;
    wxCommandEvent start;
    OnButtonClick(start);
}

void KrevoImgFrame::OpenAndConvert(const wxString& path)
{
    ShowPictureFromFile(path);
    ConvertShownPicture();
}

void KrevoImgFrame::OpenPastedPicture(std::string bytes)
{
    PictureOpening opening = OpenPictureBytes(std::move(bytes), _("Pasted picture").utf8_string());
    ShowLoadedPicture(FinishOpening(opening));
    ConvertShownPicture();
}

void KrevoImgFrame::OnButtonNewClick(wxCommandEvent& event)
{
    (void)event;
    if (!ButtonNew->IsEnabled())
        return;
    const wxString path = SelectImageFile();
    // A cancelled prompt takes the picture away, and the next Calculate asks again.
    if (path.empty()) {
        SetPicture(wxImage());
        return;
    }
    OpenAndConvert(path);
}
