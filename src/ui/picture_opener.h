// Opening pictures, with no controls of its own: the ways in (the file dialog, the recent
// files, a file dropped, a paste, the command line) all end in reading a picture on a
// thread of its own (PictureReader) while the window goes on answering, the gauge showing
// how far the decoding has got. A new reading replaces the one going on, which is stopped
// and winds down unheard. It keeps the folder of the last file picked and the files opened last.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/filehistory.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "ui/picture_dialog.h"
#include "ui/work_display.h"

class PictureReader;
class wxConfigBase;
class wxWindow;
struct PictureLoadResult;
struct PictureSource;
struct ReadPicture;

class PictureOpener {
public:
    using FileSelector = std::function<wxString(wxWindow* parent)>;
    struct Calls {
        WorkDisplay display;
        // A reading starts: what the window was busy with is for the picture it replaces.
        std::function<void()> replacing;
        // A reading ended: the picture read, or the problem.
        std::function<void(const ReadPicture& read)> read;
    };

    // Dialogs open over `window`, and the readings' ends are queued on it; it must outlive
    // this object.
    PictureOpener(wxWindow& window, Calls calls);
    // Waits for the threads of the readings (see PictureReader).
    ~PictureOpener();
    PictureOpener(const PictureOpener&) = delete;
    PictureOpener& operator=(const PictureOpener&) = delete;

    // Reads the picture at `path`, in place of the reading going on.
    void Open(const wxString& path);
    // Reads pasted bytes the same way; a message names them when they are no picture.
    void OpenPasted(std::string bytes);
    // The clipboard's picture, or else its first file; the status bar says when it holds
    // neither.
    void Paste();
    // The recent file at `index` (0: the newest).
    void OpenRecent(size_t index);

    // The file dialog, or the selector put in its place: the path chosen, empty when
    // cancelled. The folder of a path chosen is the one the dialog opens in next.
    wxString AskForFile();
    void SetFileSelector(FileSelector selector) { m_fileSelector = std::move(selector); }

    // True while a picture is read for the window.
    bool IsReading() const { return m_reading != nullptr; }
    // True while the thread of a reading no longer waited for goes on.
    bool IsWindingDown() const { return !m_endingReadings.empty(); }
    // Cancel: the picture being read is no longer waited for, and the status bar says so.
    void Stop();
    // The reading going on, if any, no longer waited for, and stopped.
    void Retire();

    // The file dialog as it is shown next.
    PictureDialogSettings Dialog() const { return PictureDialogFor(m_lastFolder); }
    // The folder of the last file picked in the file dialog; empty before the first.
    const wxString& LastFolder() const { return m_lastFolder; }
    // The pictures opened last, newest first.
    wxFileHistory& RecentFiles() { return m_recentFiles; }
    // How many recent files are kept; their menu commands are wxID_FILE1 and on.
    static constexpr size_t kRecentFileCount = 8;

    // The last folder and the recent files from the settings file, and back into it.
    void LoadRemembered(wxConfigBase& config);
    void SaveRemembered(wxConfigBase& config);

private:
    void StartReading(PictureSource source);
    void ShowProgress();
    void OnRead(unsigned number, ReadPicture& read);
    // A file read: listed first among the recent files, or, gone, taken off the list.
    void RememberOpenedFile(const wxString& path, const PictureLoadResult& loaded);

    wxWindow& m_window;
    const Calls m_calls;
    std::unique_ptr<PictureReader> m_reading;                    // the reading the window waits for
    std::vector<std::unique_ptr<PictureReader>> m_endingReadings; // replaced readings winding down
    unsigned m_readingCount = 0;
    wxTimer m_progressTimer;
    FileSelector m_fileSelector;
    wxString m_lastFolder;
    wxFileHistory m_recentFiles;
};
