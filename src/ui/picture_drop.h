// Files dropped on the window: the first one is handed on to be opened; the drop itself
// ends at once, before the picture is read.
#pragma once

#include <functional>

#include <wx/dnd.h>

class PictureDropTarget : public wxFileDropTarget {
public:
    using Open = std::function<void(const wxString& path)>;
    explicit PictureDropTarget(Open open) : m_open(std::move(open)) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    Open m_open;
};
