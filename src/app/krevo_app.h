// The application object: start-up and hand-over to the main window.
#pragma once

#include <wx/app.h>

class KrevoImgApp : public wxApp {
public:
    bool OnInit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    wxString m_picture; // named on the command line; empty when none
};
