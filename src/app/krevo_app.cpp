#include "app/krevo_app.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/ending_signals.h"
#include "app/runtime_directory.h"
#include "output/web_control.h"
#include "ui/krevo_frame.h"

bool KrevoImgApp::OnInit()
{
    // The command line is not read: the base class's OnInit, which parses it, is not called.
    const wxString runtimeDirectory = FindRuntimeDirectory("xulrunner");
    if (runtimeDirectory.empty()) {
        wxMessageBox(_("Could not find xulrunner directory"), _("Message"), wxOK | wxCENTRE);
        return false;
    }
    KrevoWebControl::AddPluginDirectory(BuildPluginDirectory());
    KrevoWebControl::InitializeEngine(runtimeDirectory);
    wxInitAllImageHandlers();

    auto* frame = new KrevoImgFrame(nullptr, wxID_ANY);
    frame->Show(true);
    SetTopWindow(frame);
    CloseOnEndingSignals();
    return true;
}
