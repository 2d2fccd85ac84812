/*
 * Builds and shows the file dialog for a picture. PictureDialogFor fills a record with the title,
 * the last folder and the wildcard from PictureWildcard, and RunPictureDialog turns that record
 * into a wxFileDialog and returns the chosen path.
 */
#include "ui/picture_dialog.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

#include "picture/picture_file_types.h"
#include "ui/no_preselection.h"

wxString PictureWildcard()
{
    wxString patterns;
    for (const std::string& extension : PictureFileExtensions()) {
        // The ";" goes only between patterns, so a single extension gives "*.png" with no
        // separator left over.
        if (!patterns.empty())
            patterns += ";";
        patterns += "*." + wxString::FromUTF8(extension);
    }
    return _("Pictures") + "|" + patterns + "|" + _("All files") + "|*";
}

PictureDialogSettings PictureDialogFor(const wxString& lastFolder)
{
    PictureDialogSettings settings;
    settings.message = _("Select an Image to Convert");
    settings.folder = lastFolder;
    settings.wildcard = PictureWildcard();
    // Index 0 picks the "Pictures" pair, the first in the wildcard, ahead of "All files".
    settings.filterIndex = 0;
    settings.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    return settings;
}

wxString RunPictureDialog(wxWindow* parent, const PictureDialogSettings& settings)
{
    wxFileDialog dialog(parent, settings.message, settings.folder, settings.fileName, settings.wildcard,
                        settings.style);
    dialog.SetFilterIndex(settings.filterIndex);
    KeepNothingPreselected(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}
