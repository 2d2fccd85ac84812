// Opening a picture: the "Open New Image" button, the prompt of a Calculate click with no
// picture shown, and the other ways in (recent files, a drop, a paste, the command line),
// which all end in OpenAndConvert or, for pasted bytes, OpenPastedPicture. The frame
// keeps the picture as loaded; the image view shows a copy of it as the Picture group
// reads it. Pictures are read on a thread of their own (PictureReader) while the window
// goes on answering; the gauge shows how far the decoding has got, and Cancel stops
// waiting for it.
#include <utility>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "engine/reading_preview.h"
#include "ui/conversion_settings.h"
#include "ui/ending_jobs.h"
#include "ui/krevo_frame.h"
#include "ui/picture_reader.h"
#include "ui/view_copy.h"

namespace {

constexpr int kReadingProgressMilliseconds = 50;
constexpr int kReadingGaugeRange = 1000;

} // namespace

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

void KrevoImgFrame::RememberOpenedFile(const wxString& path, const PictureLoadResult& loaded)
{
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

void KrevoImgFrame::ShowReadPicture(const ReadPicture& read)
{
    const PictureLoadResult& loaded = read.loaded;
    // The message goes to the user through the library's error log: a box once events
    // run, also when the picture came with a drop or at start-up.
    if (!loaded.IsOk())
        wxLogError("%s", loaded.message);
    KeepPicture(loaded.IsOk() ? loaded.image : wxImage(), read.viewCopy, read.automaticThreshold);
    m_pictureWarning = loaded.warning;
    if (!loaded.warning.empty())
        StatusBar1->SetStatusText(loaded.warning, 0);
}

void KrevoImgFrame::SetPicture(const wxImage& picture)
{
    const wxImage view = ViewCopy(picture);
    KeepPicture(picture, view, AutomaticThresholdPercent(view));
}

void KrevoImgFrame::KeepPicture(const wxImage& picture, const wxImage& viewCopy, int automaticThreshold)
{
    m_picture = picture;
    PictureReplaced();
    m_viewPicture = viewCopy;
    m_automaticThreshold = automaticThreshold;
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
        OpenAndConvert(path);
    return false;
}

void KrevoImgFrame::ConvertShownPicture()
{
    if (!m_picture.IsOk() || IsConverting())
        return;
    wxCommandEvent start;
    OnButtonClick(start);
}

void KrevoImgFrame::OpenAndConvert(const wxString& path)
{
    PictureSource source;
    source.path = path;
    StartReading(std::move(source));
}

void KrevoImgFrame::OpenPastedPicture(std::string bytes)
{
    PictureSource source;
    source.bytes = std::move(bytes);
    source.name = _("Pasted picture");
    StartReading(std::move(source));
}

void KrevoImgFrame::StartReading(PictureSource source)
{
    // What the window was busy with is for the picture being replaced.
    RetireReading();
    RetireRun();
    m_settleTimer.Stop();
    // Said while the picture is read; what the status bar said before comes back after.
    const wxString name = source.path.empty() ? source.name : wxFileName(source.path).GetFullName();
    StatusBar1->PushStatusText(wxString::Format(_("Reading %s..."), name), 0);
    Gauge1->SetValue(0);
    m_reading.reset(new PictureReader(*this, ++m_readingCount, std::move(source),
                                      [this](unsigned number, ReadPicture& read) { OnPictureRead(number, read); }));
    ShowButtonState();
    m_readingTimer.Start(kReadingProgressMilliseconds);
}

void KrevoImgFrame::ShowReadingProgress()
{
    if (!m_reading)
        return;
    const double progress = m_reading->Progress();
    if (progress < 0) {
        Gauge1->Pulse();
        return;
    }
    Gauge1->SetRange(kReadingGaugeRange);
    Gauge1->SetValue(static_cast<int>(progress * kReadingGaugeRange));
}

void KrevoImgFrame::RetireReading()
{
    m_readingTimer.Stop();
    if (!m_reading)
        return;
    StatusBar1->PopStatusText(0);
    m_endingReadings.push_back(std::move(m_reading));
}

void KrevoImgFrame::OnPictureRead(unsigned number, ReadPicture& read)
{
    if (!m_reading || m_reading->Number() != number) {
        // A replaced or stopped reading: its thread has ended and its picture is not wanted.
        DropEndedJob(m_endingReadings, number);
        return;
    }
    m_readingTimer.Stop();
    const std::unique_ptr<PictureReader> done = std::move(m_reading);
    StatusBar1->PopStatusText(0);
    Gauge1->SetValue(0);
    ShowReadPicture(read);
    if (!done->Path().empty())
        RememberOpenedFile(done->Path(), read.loaded);
    ShowButtonState();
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
