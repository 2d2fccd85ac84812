// One run of the window on a thread of its own: the engine's value path with the settings
// read once when the run starts, on all cores where that cannot change the result; the
// document of the art written for the preview (encoded row by row as the rows close where
// it can); then, for complete art with a line longer than its paste target takes, the
// search for the widest art that fits. What the run does reaches the GUI thread as calls
// queued on the window's event handler, in the order the run did it; progress and
// documents still waiting there are replaced by newer ones rather than queued behind them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/convert_picture.h"
#include "engine/run_settings.h"
#include "output/html_document.h"
#include "output/show_html_document.h"

class wxEvtHandler;

// What a run leaves.
struct FinishedRun {
    ConversionResult result;
    // For complete art with a line longer than the target takes: the most columns at which
    // every line fits (0: not even one); -1 otherwise, also when the search was stopped.
    int fittingColumns = -1;
    // The document of the text, for the preview to take; none with "Show preview (slow)"
    // (the documents came while the run went on) unless the art is fitted in a font (it
    // came as text, and is drawn here), none for a run abandoned, or when it could not be
    // written.
    DocumentFile document;
};

// The calls that tell the GUI thread what a run does, each with the run's number. Only
// `finished` is sure to come, and it comes last.
struct RunReports {
    // The prepared picture's area, which the progress counts in.
    std::function<void(unsigned run, int64_t total)> started;
    std::function<void(unsigned run, const ConversionProgress& progress)> progress;
    // With "Show preview (slow)": the file of a document the engine shows, arranged for
    // the paste target; the last is the finished one. Removed after the call unless taken.
    std::function<void(unsigned run, DocumentFile& document)> document;
    // The art is complete and a line is too long for the target: the search began.
    std::function<void(unsigned run)> searching;
    // The thread is about to end; Join() returns at once after this.
    std::function<void(unsigned run, FinishedRun& finished)> finished;
};

class RunWorker {
public:
    // Starts converting `picture` with `settings` at once; its documents are written with
    // `fontSize` and `look`. The pixels of `picture` must not change while the run goes on;
    // this object keeps them alive. Reports are queued on `target`, which must outlive
    // this object.
    RunWorker(wxEvtHandler& target, unsigned number, const wxImage& picture, const RunSettings& settings,
              int fontSize, DocumentLook look, RunReports reports);
    // Stops the run and waits for its thread.
    ~RunWorker();
    RunWorker(const RunWorker&) = delete;
    RunWorker& operator=(const RunWorker&) = delete;

    unsigned Number() const { return m_number; }
    const RunSettings& Settings() const { return m_settings; }
    DocumentLook Look() const { return m_look; }

    // Asks the run to stop at its next row end or progress tick; its reports still come.
    void Stop() { m_stop.store(true); }
    bool StopAsked() const { return m_stop.load(); }
    // Stops the run for good: what it made is not wanted, so no document is written.
    void Abandon()
    {
        m_abandoned.store(true);
        Stop();
    }
    // Waits for the thread to end.
    void Join();

private:
    struct Mailbox;
    class Observer;
    void Run();

    const unsigned m_number;
    const RunSettings m_settings;
    const int m_fontSize;
    const DocumentLook m_look;
    // Held and dropped on the GUI thread only: the run reads the pixels through m_pixels,
    // a handle of its own, since wxImage counts its handles without atomics.
    const wxImage m_picture;
    wxImage m_pixels;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_abandoned{false};
    std::shared_ptr<Mailbox> m_mailbox;
    std::thread m_thread;
};
