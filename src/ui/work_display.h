// How the window shows work going on: the gauge, the status bar's text, and the label of
// Calculate, which reads Cancel while a picture is read or a run goes on. The frame hands
// one to the run controller and to the picture opener, which have no controls of their own.
#pragma once

#include <functional>

#include <wx/string.h>

struct WorkDisplay {
    std::function<void(int range)> setGaugeRange;
    std::function<void(int value)> setGauge;
    // The gauge moving without telling how far the work has got.
    std::function<void()> pulseGauge;
    std::function<void(const wxString& text)> showStatus;
    // Said until popStatus, when what was said before comes back.
    std::function<void(const wxString& text)> pushStatus;
    std::function<void()> popStatus;
    // A reading or a run started, ended, or was asked to stop.
    std::function<void()> busyChanged;
};
