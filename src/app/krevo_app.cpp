/*
 * Starts the window program in a set order: the library's own start-up, which also parses the
 * command line and fills m_picture, then the browser runtime and web engine, image handlers and
 * the log target, and only then the main window and the signal hooks.
 */
#include "app/krevo_app.h"

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/ending_signals.h"
#include "app/main_window.h"
#include "app/runtime_directory.h"
#include "app/start_options.h"
#include "app/titled_log.h"
#include "ui/krevo_frame.h"
#include "output/web_control.h"
#include "ui/settings_file.h"

namespace {
const char* const kDisplayName = "Krevo-Image Creator";
} // namespace

bool KrevoImgApp::OnInit()
{
    SetAppDisplayName(kDisplayName);
    if (!wxApp::OnInit())
        return false;
    // Without the runtime directory nothing starts: returning false ends the program before any
    // window exists.
    const wxString runtimeDirectory = FindRuntimeDirectory("xulrunner");
    if (runtimeDirectory.empty()) {
        wxMessageBox(_("Could not find xulrunner directory"), _("Message"), wxOK | wxCENTRE);
        return false;
    }
    KrevoWebControl::AddPluginDirectory(BuildPluginDirectory());
    KrevoWebControl::InitializeEngine(runtimeDirectory);
    wxInitAllImageHandlers();
    // Error boxes carry the program's name alone.
    delete wxLog::SetActiveTarget(new TitledLogGui);

    SetTopWindow(StartMainWindow(SettingsFilePath(), m_picture));
    // Hooked after SetTopWindow, so the close that a signal queues finds the main window.
    CloseOnEndingSignals();
    return true;
}

void KrevoImgApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    DescribePictureParameter(parser);
}

bool KrevoImgApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (!wxApp::OnCmdLineParsed(parser))
        return false;
    m_picture = PictureArgument(parser, wxGetCwd());
    return true;
}
