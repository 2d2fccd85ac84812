/*
 * Shows log messages in plain message boxes captioned with the application's display name,
 * dropping the title, severities and times the library passes in.
 */
#include "app/titled_log.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

void TitledLogGui::DoShowSingleLogMessage(const wxString& message, const wxString& title, int style)
{
    (void)title;
    wxMessageBox(message, wxTheApp->GetAppDisplayName(), wxOK | style);
}

void TitledLogGui::DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                             const wxArrayLong& times, const wxString& title, int style)
{
    (void)severities;
    (void)times;
    (void)title;
    wxString text;
    for (const wxString& message : messages) {
        // A blank line separates messages; it goes only before the second and later ones.
        if (!text.empty())
            text += "\n\n";
        text += message;
    }
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | style);
}
