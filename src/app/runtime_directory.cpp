/*
 * Looks for a named runtime directory beside the executable and up to two levels above it, and
 * builds the plug-in folder from the ProgramFiles value; the From variants take their inputs as
 * arguments rather than from the environment.
 */
#include "app/runtime_directory.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

wxString FindRuntimeDirectoryFrom(const wxString& executablePath, const wxString& name, wxChar separator)
{
    // BeforeLast gives an empty string when there is no separator; with '/', "/opt/k/bin/app"
    // gives "/opt/k/bin/", then ".../bin/xulrunner", ".../bin/../xulrunner" and so on.
    const wxString base = executablePath.BeforeLast(separator) + separator;
    const wxString up = wxString("..") + separator;
    const wxString candidates[] = {
        base + name,
        base + up + name,
        base + up + up + name,
    };
    for (const wxString& candidate : candidates) {
        if (wxDirExists(candidate))
            return candidate;
    }
    return wxString();
}

wxString FindRuntimeDirectory(const wxString& name)
{
    return FindRuntimeDirectoryFrom(wxStandardPaths::Get().GetExecutablePath(), name,
                                    wxFileName::GetPathSeparator());
}

wxString BuildPluginDirectoryFrom(const wxString& programFiles)
{
    wxString dir = programFiles;
    if (dir.empty() || dir.Last() != '\\')
        dir += '\\';
    dir += "Mozilla Firefox\\plugins";
    return dir;
}

wxString BuildPluginDirectory()
{
    wxString programFiles;
    wxGetEnv("ProgramFiles", &programFiles);
    return BuildPluginDirectoryFrom(programFiles);
}
