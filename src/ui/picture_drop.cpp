/*
 * Opens only the first dropped path; an empty list or an empty first path refuses the drop.
 */
#include "ui/picture_drop.h"

bool PictureDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files)
{
    (void)x;
    (void)y;
    if (files.empty() || files[0].empty())
        return false;
    m_open(files[0]);
    return true;
}
