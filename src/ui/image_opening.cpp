// Opening a picture: the "Open New Image" button and the prompt of the first Calculate
// click. The frame keeps the picture as loaded; the image view shows a copy of it as the
// Picture group reads it.
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "engine/conversion_settings.h"
#include "picture/picture_input.h"
#include "engine/reading_preview.h"
#include "ui/krevo_frame.h"
#include "ui/view_copy.h"

wxString KrevoImgFrame::SelectImageFile()
{
    if (m_fileSelector)
        return m_fileSelector(this);
    return wxFileSelector("Select an Image to Convert", wxEmptyString, wxEmptyString, wxEmptyString,
                          "Any Image File|*.*", wxFD_OPEN, this, -1, -1);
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
    // one message, which goes to the user through the library's error log.
    const PictureLoadResult loaded = LoadPicture(path);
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
    m_viewPicture = ViewCopy(picture);
    m_automaticThreshold = AutomaticThresholdPercent(m_viewPicture);
    RefreshPictureGroup();
}

bool KrevoImgFrame::EnsureSourcePicture()
{
    if (conversionSettings.askForImage) {
        const wxString path = SelectImageFile();
        ShowPictureFromFile(path);
        if (!path.empty())
            conversionSettings.askForImage = false;
    }
    return m_picture.IsOk();
}

void KrevoImgFrame::OnButtonNewClick(wxCommandEvent& event)
{
    (void)event;
    if (!ButtonNew->IsEnabled())
        return;
    const wxString path = SelectImageFile();
    ShowPictureFromFile(path);
    if (path.empty()) {
        conversionSettings.askForImage = true;
        return;
    }
    conversionSettings.askForImage = false;
    wxCommandEvent start;
    OnButtonClick(start);
}
