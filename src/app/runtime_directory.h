// Locating the browser runtime directory and building the plug-in directory at start-up.
#pragma once

#include <wx/string.h>

// Returns the first existing directory among: beside the executable, one level up, two
// levels up (each named `name`), exactly as built (".." left unresolved); empty if none.
wxString FindRuntimeDirectory(const wxString& name);

// The same search starting from a given executable path and separator.
wxString FindRuntimeDirectoryFrom(const wxString& executablePath, const wxString& name,
                                  wxChar separator);

// The plug-in directory: the value of "ProgramFiles" (empty when unset) with one backslash
// ensured at its end, followed by "Mozilla Firefox\plugins".
wxString BuildPluginDirectory();
wxString BuildPluginDirectoryFrom(const wxString& programFiles);
