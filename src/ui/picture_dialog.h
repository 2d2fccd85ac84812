// The file dialog that asks for a picture: its title, the folder it opens in (the one
// used last), no file chosen in advance, and the "Pictures" filter, which lists every
// extension that is read, before "All files".
#pragma once

#include <wx/string.h>

class wxWindow;

struct PictureDialogSettings {
    wxString message;
    wxString folder;   // empty: the dialog's own choice
    wxString fileName; // empty: nothing chosen in advance
    wxString wildcard;
    int filterIndex = 0;
    long style = 0;
};

// "Pictures|*.png;*.PNG;...|All files|*".
wxString PictureWildcard();

PictureDialogSettings PictureDialogFor(const wxString& lastFolder);

// Shows the dialog and waits: the path chosen, or empty when it was cancelled.
wxString RunPictureDialog(wxWindow* parent, const PictureDialogSettings& settings);
