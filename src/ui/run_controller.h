// The window's runs, with no controls of their own: each run converts the picture on a
// thread of its own (RunWorker) with the settings it is given, and reports back here on
// the GUI thread, where its progress goes to the gauge and the status bar and its end to
// the art kept and the preview. A new run replaces the one going on, which winds down
// unheard. A change of a setting that moves (a slider, a number) first settles: the art
// follows once the control has rested.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/image.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "engine/run_settings.h"
#include "output/show_html_document.h"
#include "ui/kept_art.h"
#include "ui/work_display.h"

class RunWorker;
class wxEvtHandler;
struct ConversionProgress;
struct FinishedRun;

class RunController {
public:
    struct Calls {
        WorkDisplay display;
        // The preview takes the document's file (or it is removed).
        std::function<void(DocumentFile& document)> showDocument;
        // The preview shows `body` in the look asked for now.
        std::function<void(const wxString& body)> showBody;
        // The look the preview's documents are asked for in.
        std::function<DocumentLook()> look;
        // The art kept changed: made, or gone with a new run.
        std::function<void()> artChanged;
        std::function<void(const wxString& message, const wxString& caption)> showError;
        // A change has settled: the art may follow it.
        std::function<void()> settled;
    };

    // The runs' reports are queued on `window`, which must outlive this object.
    RunController(wxEvtHandler& window, Calls calls);
    // Stops every run and waits for their threads.
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // A new run of `picture` with `settings`, in place of the one going on. The status at
    // its end carries `pictureWarning` (the picture loaded with part of its data missing).
    void Start(const wxImage& picture, const RunSettings& settings, const wxString& pictureWarning);
    // Cancel: the run stops at its next row end or progress tick and still reports what
    // it made.
    void Stop();
    // The run going on, if any, is stopped and no longer waited for (its picture is being
    // replaced); nothing is shown of it.
    void Retire();
    // Every run stopped, for the window's closing.
    void StopAll();

    // True while a run goes on (also while a stopped one winds down).
    bool IsConverting() const { return m_run != nullptr; }
    // True while a run goes on that was not asked to stop.
    bool IsRunning() const;
    // The runs started so far, those replaced before their end included.
    unsigned RunsStarted() const { return m_runCount; }
    const KeptArt& Art() const { return m_art; }

    // True when `settings` make the art that the run on its way or the art kept is made
    // with (with none, the settings taken with FollowFrom).
    bool Follows(const RunSettings& settings) const;
    void FollowFrom(const RunSettings& settings) { m_followed = settings; }

    // A change is moving: `settled` is called once no other change came for the settle
    // time.
    void Settle();
    void StopSettling() { m_settleTimer.Stop(); }
    bool IsSettling() const { return m_settleTimer.IsRunning(); }
    // How long a change must rest before the art follows it.
    void SetSettleTime(int milliseconds) { m_settleMilliseconds = milliseconds; }

private:
    // A run's thread is stopped and joined when its worker goes.
    struct EndRun {
        void operator()(RunWorker* run) const;
    };
    using RunPointer = std::unique_ptr<RunWorker, EndRun>;

    bool IsCurrent(unsigned run) const;
    void OnStarted(unsigned run, int64_t total);
    void OnProgress(unsigned run, const ConversionProgress& progress);
    void OnDocument(unsigned run, DocumentFile& document);
    void OnSearching(unsigned run);
    void OnFinished(unsigned run, FinishedRun& finished);
    void Keep(const RunSettings& settings, FinishedRun& finished);

    wxEvtHandler& m_window;
    const Calls m_calls;
    RunPointer m_run;                     // the run whose art the window waits for
    std::vector<RunPointer> m_endingRuns; // replaced runs winding down
    unsigned m_runCount = 0;
    int64_t m_gaugeUnit = 1; // the gauge counts in int: large pictures in coarser units
    int m_gaugeRange = 1;
    int64_t m_percentReached = 0; // the current run's, as last told
    wxString m_pictureWarning;
    RunSettings m_followed;
    KeptArt m_art;
    wxTimer m_settleTimer;
    int m_settleMilliseconds = 250;
};
