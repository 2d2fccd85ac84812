// The window program's log target: messages logged as errors or warnings are shown in a
// message box titled with the program's name alone (the library's own boxes say
// "<name> Error"), several waiting messages together in one box.
#pragma once

#include <wx/log.h>

class TitledLogGui : public wxLogGui {
private:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title, int style) override;
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                   const wxArrayLong& times, const wxString& title, int style) override;
};
