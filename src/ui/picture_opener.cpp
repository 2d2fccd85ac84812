/*
 * Opens pictures from a path, pasted bytes or the clipboard on a PictureReader, one reading at a
 * time, and keeps the recent files and the last folder. StartReading retires any current reading,
 * numbers the new one, pushes a status and starts a timer that polls progress into the gauge.
 * OnRead takes the result only when its number matches the current reading, drops retired
 * readings, pops the status and hands the picture to the read callback.
 */
#include "ui/picture_opener.h"

#include <utility>

#include <wx/confbase.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/window.h>

#include "ui/clipboard_picture.h"
#include "ui/ending_jobs.h"
#include "ui/picture_reader.h"
#include "ui/settings_file.h"

namespace {

constexpr int kReadingProgressMilliseconds = 50;
constexpr int kReadingGaugeRange = 1000;

} // namespace

PictureOpener::PictureOpener(wxWindow& window, Calls calls)
    : m_window(window), m_calls(std::move(calls)), m_recentFiles(kRecentFileCount, wxID_FILE1)
{
    // Bound once here; the timer is started for each reading and stopped when it ends.
    m_progressTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowProgress(); });
}

PictureOpener::~PictureOpener()
{
    // Stopped here because the timer's handler calls back into this object.
    m_progressTimer.Stop();
}

void PictureOpener::Open(const wxString& path)
{
    PictureSource source;
    source.path = path;
    StartReading(std::move(source));
}

void PictureOpener::OpenPasted(std::string bytes)
{
    PictureSource source;
    source.bytes = std::move(bytes);
    source.name = _("Pasted picture");
    StartReading(std::move(source));
}

void PictureOpener::Paste()
{
    ClipboardPicture pasted = ReadClipboardPicture();
    // Pasted bytes are taken before a file path when the clipboard holds both.
    if (!pasted.bytes.empty())
        OpenPasted(std::move(pasted.bytes));
    else if (!pasted.file.empty())
        Open(pasted.file);
    else
        m_calls.display.showStatus(_("Nothing to paste: the clipboard holds no picture and no file."));
}

void PictureOpener::OpenRecent(size_t index)
{
    if (index < m_recentFiles.GetCount())
        Open(m_recentFiles.GetHistoryFile(index));
}

wxString PictureOpener::AskForFile()
{
    // A set m_fileSelector stands in for the dialog. A cancel returns empty and leaves
    // m_lastFolder as it was.
    const wxString path = m_fileSelector ? m_fileSelector(&m_window) : RunPictureDialog(&m_window, Dialog());
    if (!path.empty())
        m_lastFolder = wxFileName(path).GetPath();
    return path;
}

void PictureOpener::StartReading(PictureSource source)
{
    // Retiring first pops the old reading's status before the new one is pushed, and makes its
    // result unwanted.
    Retire();
    m_calls.replacing();
    // Said while the picture is read; what the status bar said before comes back after.
    const wxString name = source.path.empty() ? source.name : wxFileName(source.path).GetFullName();
    m_calls.display.pushStatus(wxString::Format(_("Reading %s..."), name));
    m_calls.display.setGauge(0);
    // The pre-increment gives each reading a new number, which OnRead compares with the current
    // reading's.
    m_reading.reset(new PictureReader(m_window, ++m_readingCount, std::move(source),
                                      [this](unsigned number, ReadPicture& read) { OnRead(number, read); }));
    m_calls.display.busyChanged();
    m_progressTimer.Start(kReadingProgressMilliseconds);
}

void PictureOpener::ShowProgress()
{
    if (!m_reading)
        return;
    const double progress = m_reading->Progress();
    // A negative progress means the amount is unknown, so the gauge pulses.
    if (progress < 0) {
        m_calls.display.pulseGauge();
        return;
    }
    m_calls.display.setGaugeRange(kReadingGaugeRange);
    // For example, a progress of 0.25 sets the gauge to 250 of 1000.
    m_calls.display.setGauge(static_cast<int>(progress * kReadingGaugeRange));
}

void PictureOpener::Stop()
{
    // With nothing being read, "Opening stopped." is not shown.
    if (!m_reading)
        return;
    Retire();
    m_calls.display.setGauge(0);
    m_calls.display.showStatus(_("Opening stopped."));
    m_calls.display.busyChanged();
}

void PictureOpener::Retire()
{
    m_progressTimer.Stop();
    if (!m_reading)
        return;
    m_calls.display.popStatus();
    m_reading->Stop();
    // Kept until its OnRead arrives and DropEndedJob removes it by number.
    m_endingReadings.push_back(std::move(m_reading));
}

void PictureOpener::OnRead(unsigned number, ReadPicture& read)
{
    if (!m_reading || m_reading->Number() != number) {
        // A replaced or stopped reading: its thread has ended and its picture is not wanted.
        DropEndedJob(m_endingReadings, number);
        return;
    }
    m_progressTimer.Stop();
    // Moved into a local, so m_reading is already empty when busyChanged and the read callback
    // run.
    const std::unique_ptr<PictureReader> done = std::move(m_reading);
    m_calls.display.popStatus();
    m_calls.display.setGauge(0);
    if (!done->Path().empty())
        RememberOpenedFile(done->Path(), read.loaded);
    m_calls.display.busyChanged();
    // The reader's path is set on the result; it is empty for pasted bytes.
    read.path = done->Path();
    m_calls.read(read);
}

void PictureOpener::RememberOpenedFile(const wxString& path, const PictureLoadResult& loaded)
{
    if (loaded.IsOk()) {
        m_recentFiles.AddFileToHistory(path);
    } else if (loaded.status == PictureLoadStatus::NotFound) {
        // A recent file that has gone away leaves the list.
        for (size_t i = 0; i < m_recentFiles.GetCount(); ++i) {
            if (m_recentFiles.GetHistoryFile(i) == path) {
                m_recentFiles.RemoveFileFromHistory(i);
                break;
            }
        }
    }
}

void PictureOpener::LoadRemembered(wxConfigBase& config)
{
    m_lastFolder = ReadLastFolder(config);
    // The recent files live in their own group; the path goes back to "/" afterwards for later
    // reads.
    config.SetPath(kRecentFilesGroup);
    m_recentFiles.Load(config);
    config.SetPath("/");
}

void PictureOpener::SaveRemembered(wxConfigBase& config)
{
    WriteLastFolder(config, m_lastFolder);
    // Saved under the same group that LoadRemembered reads, then the path goes back to "/".
    config.SetPath(kRecentFilesGroup);
    m_recentFiles.Save(config);
    config.SetPath("/");
}
