// Support for the tests of the ways pictures come into the window and of the settings it
// remembers: a log that collects the errors the window reports, real key presses, and a
// record of every setting control of the panels read straight from the controls.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/string.h>

class KrevoImgFrame;
class wxFrame;

namespace krevo_test {

// Collects the messages logged as errors or warnings while it is the active log.
class LogCapture : public wxLog {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
};

// Gives `frame` a title of its own, focuses it on the display and presses `keys` (in
// xdotool's names, e.g. "ctrl+v") through XTEST: real key presses, which go to the
// control that has the focus.
void PressKeys(wxFrame* frame, const std::string& keys);

// Every setting control of the settings panel and the art bar by its name: sliders, check
// boxes, radio buttons, spin controls and choices with their values, whether each is
// enabled, and the labels that show a setting's value. The art bar's box number (what a
// run made, not a setting) is left out.
using ControlRecord = std::map<std::string, std::string>;
ControlRecord RecordSettingControls(KrevoImgFrame* frame);
// The controls whose values differ between two records (enabled states and labels not
// counted), and the ones in only one of them.
std::vector<std::string> ChangedValues(const ControlRecord& before, const ControlRecord& after);

} // namespace krevo_test
