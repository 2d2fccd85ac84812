// The image pane: a white pane with the picture as the Picture group reads it, fitted to
// the pane and centred (a large picture scaled down, a small one enlarged by a whole
// factor) and fitted again when the pane changes size. Its view keeps its name on the
// frame (FormControls); a file dropped on the pane or its view is handed on to be opened.
#pragma once

#include <functional>

#include <wx/image.h>
#include <wx/panel.h>

#include "ui/form_controls.h"

class ImagePane : public wxPanel {
public:
    // Makes the pane and its view, and gives each its name in `names`.
    ImagePane(wxWindow* parent, FormControls& names);

    // Shows `reading` fitted to the pane; an image that is not ok empties the view.
    void ShowReading(const wxImage& reading);
    // Said in the pane while it shows no picture.
    void SetHint(const wxString& hint);
    // A file dropped on the pane or on its view is handed to `open`.
    void OpenDroppedFilesWith(const std::function<void(const wxString& path)>& open);

private:
    // The reading fitted to the pane; only when the pane's size changed since the last
    // fitting, unless `always`.
    void Fit(bool always);

    wxStaticBitmap* m_view = nullptr;
    wxImage m_reading; // not yet fitted
    wxSize m_fittedFor; // the pane's size that the view was last fitted to
    wxString m_hint;
};
