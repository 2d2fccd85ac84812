// Loaded into the window program with LD_PRELOAD by bench/window_response.sh: measures how
// the GUI thread keeps up and when the art appears, from inside the running program.
//
// KREVO_PROBE_LOG names the file it writes, one line per event, times in milliseconds since
// the library was loaded (about when the program started):
//   window T            the main window is up and its event loop turns
//   open T              "Open New Image" was clicked (KREVO_PROBE_OPEN)
//   loaded T URL        the preview finished loading a document
//   art T               the first document after the opening finished loading
//   stall T MS          the event loop did not turn for MS milliseconds, ending at T
//   end T OPENING START the window closes: the longest stalls from the click on "Open New
//                       Image" until the art has loaded, and from the window's first turn
//                       until that click (its start-up)
// With KREVO_PROBE_OPEN set to a picture's path, the probe clicks "Open New Image" as soon
// as the window is up and the file prompt answers that path without being shown (builds
// whose prompt is wxFileSelector). With KREVO_PROBE_OPEN=argument, the program was given
// the picture on its command line: the opening counts from the window's first turn. With
// KREVO_PROBE_CLOSE set, it closes the window that many milliseconds after the art has
// loaded, or, with no picture to open, after the preview's first (blank) page has. The heartbeat is a GLib timeout on the main context that the
// toolkit's event loop runs, so a turn of the loop anywhere (also inside a yield or a
// modal dialog) counts.
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/toplevel.h>
#include <wx/webview.h>
#include <wx/window.h>

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point loadedAt = Clock::now();
FILE* logFile = nullptr;
Clock::time_point lastBeat;
double longestOpeningGap = 0;
double longestStartGap = 0;
bool windowSeen = false;
bool opened = false;
bool artSeen = false;
bool closing = false;
// The settings, taken when the library is loaded and removed from the environment, so that
// the processes the program starts (the web view's) do not take them too.
std::string openPath;
int closeAfterMs = -1;
// Turns of the loop this far apart are normal: the heartbeat's own period and a little.
constexpr int kBeatMs = 5;
constexpr double kStallReportMs = 50;
// KREVO_PROBE_OPEN's value for a picture given on the program's command line.
const std::string kOpenedByArgument = "argument";

double Now()
{
    return std::chrono::duration<double, std::milli>(Clock::now() - loadedAt).count();
}

void Log(const std::string& line)
{
    if (!logFile)
        return;
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

std::string Ms(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
}

void CloseWindow()
{
    closing = true;
    Log("end " + Ms(Now()) + " " + Ms(longestOpeningGap) + " " + Ms(longestStartGap));
    if (wxTheApp && wxTheApp->GetTopWindow())
        wxTheApp->GetTopWindow()->Close(true);
}

void ClickOpen()
{
    wxWindow* button = wxWindow::FindWindowByName("ID_BUTTONNEW");
    if (!button)
        return;
    opened = true;
    Log("open " + Ms(Now()));
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

gboolean Beat(gpointer)
{
    const Clock::time_point now = Clock::now();
    if (lastBeat != Clock::time_point()) {
        const double gap = std::chrono::duration<double, std::milli>(now - lastBeat).count();
        if (windowSeen && !opened)
            longestStartGap = std::max(longestStartGap, gap);
        if (opened && !artSeen)
            longestOpeningGap = std::max(longestOpeningGap, gap);
        if (gap > kStallReportMs && windowSeen)
            Log("stall " + Ms(Now()) + " " + Ms(gap));
    }
    lastBeat = now;
    if (!windowSeen && wxTheApp && wxTheApp->GetTopWindow() && wxTheApp->GetTopWindow()->IsShown()) {
        windowSeen = true;
        Log("window " + Ms(Now()));
        if (openPath == kOpenedByArgument) {
            opened = true;
            Log("open " + Ms(Now()));
        } else if (!openPath.empty()) {
            // From the loop, not from inside the heartbeat: the click runs the opening.
            wxTheApp->CallAfter([] { ClickOpen(); });
        }
    }
    return G_SOURCE_CONTINUE;
}

class LoadWatch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_WEBVIEW_LOADED)
            return Event_Skip;
        const wxString url = static_cast<wxWebViewEvent&>(event).GetURL();
        Log("loaded " + Ms(Now()) + " " + url.utf8_string());
        if (artSeen || (!openPath.empty() && url.Find("document-") == wxNOT_FOUND))
            return Event_Skip;
        artSeen = true;
        if (!openPath.empty())
            Log("art " + Ms(Now()));
        if (closeAfterMs >= 0) {
            g_timeout_add(static_cast<guint>(closeAfterMs), [](gpointer) -> gboolean {
                if (wxTheApp)
                    wxTheApp->CallAfter([] { CloseWindow(); });
                return G_SOURCE_REMOVE;
            }, nullptr);
        }
        return Event_Skip;
    }
};

struct Start {
    Start()
    {
        const char* path = std::getenv("KREVO_PROBE_LOG");
        if (!path || !*path)
            return;
        logFile = std::fopen(path, "w");
        if (const char* open = std::getenv("KREVO_PROBE_OPEN"))
            openPath = open;
        if (const char* close = std::getenv("KREVO_PROBE_CLOSE"))
            closeAfterMs = std::max(0, std::atoi(close));
        for (const char* name : {"KREVO_PROBE_LOG", "KREVO_PROBE_OPEN", "KREVO_PROBE_CLOSE"})
            unsetenv(name);
        g_timeout_add(kBeatMs, Beat, nullptr);
        static LoadWatch watch;
        wxEvtHandler::AddFilter(&watch);
    }
} start;

} // namespace

// The program's file prompt: answers KREVO_PROBE_OPEN at once, without a dialog.
wxString wxFileSelector(const wxString&, const wxString&, const wxString&, const wxString&, const wxString&, int,
                        wxWindow*, int, int)
{
    return wxString::FromUTF8(openPath.c_str());
}
