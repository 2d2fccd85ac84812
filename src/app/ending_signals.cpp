#include "app/ending_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/toplevel.h>

namespace {

// The pipe's end that the handler writes to: a handler has no other way to its state.
int signalPipeInput = -1;

extern "C" void WriteSignalByte(int signal)
{
    // Only async-signal-safe calls here. A full pipe already holds a wake-up.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    const ssize_t written = write(signalPipeInput, &byte, 1);
    (void)written;
    errno = saved;
}

void CloseTheWindow()
{
    // A dialog waiting for the user gives way first, so that nothing runs on over the
    // window it belongs to.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (top)
        top->Close(true);
    else if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

// Reads the pipe on the GUI thread, from the event loop.
class SignalPipeReader : public wxEventLoopSourceHandler {
public:
    explicit SignalPipeReader(int output) : m_output(output) {}

    void OnReadWaiting() override
    {
        unsigned char bytes[16];
        bool signalled = false;
        while (read(m_output, bytes, sizeof bytes) > 0)
            signalled = true;
        // Closed from the loop's queue rather than from inside the pipe's watch, which
        // does not wake the loop for the idle time in which the window is destroyed.
        if (signalled && wxTheApp)
            wxTheApp->CallAfter([] { CloseTheWindow(); });
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    const int m_output;
};

} // namespace

void CloseOnEndingSignals()
{
    int fds[2];
    if (signalPipeInput >= 0 || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Both live as long as the program: the loop watches the pipe to the end.
    static SignalPipeReader reader(fds[0]);
    static wxEventLoopSource* const source = wxEventLoopBase::AddSourceForFD(fds[0], &reader, wxEVENT_SOURCE_INPUT);
    if (!source) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    signalPipeInput = fds[1];
    struct sigaction action = {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
