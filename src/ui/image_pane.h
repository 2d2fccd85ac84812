// The image pane: a white pane with the picture as the Picture group reads it, fitted to
// the pane and centred (a large picture scaled down, a small one enlarged by a whole
// factor) and fitted again when the pane changes size. Its view keeps its name on the
// frame (FormControls); a file dropped on the pane or its view is handed on to be opened.
// The pane also keeps the picture's frame: a rectangle dragged on the view crops it (shown
// over the dimmed rest, with handles to move its edges and corners, the inside to move it
// whole, Esc to clear it), and the picture is turned and mirrored from the menus.
#pragma once

#include <functional>
#include <optional>

#include <wx/image.h>
#include <wx/panel.h>

#include "engine/picture_frame.h"
#include "ui/crop_drag.h"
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

    // The frame of a new picture of `size`: none.
    void NewPicture(const wxSize& size);
    // The frame: the crop in the picture's pixels, then the turns and the mirror that the
    // reading shown has already been given.
    const PictureFrame& Frame() const { return m_frame; }
    void SetFrame(const PictureFrame& frame);
    // What is shown turned a quarter clockwise (negative: anticlockwise), mirrored, or
    // no longer cropped; each tells onFrameChanged.
    void Turn(int quarterTurns);
    void Mirror();
    void ClearCrop();
    // The crop as shown, in the view's pixels; empty when there is none.
    wxRect ShownCrop() const;
    // Told when a drag ends, and after Turn, Mirror and ClearCrop.
    std::function<void()> onFrameChanged;

private:
    // The reading fitted to the pane; only when the pane's size changed since the last
    // fitting, unless `always`.
    void Fit(bool always);

    // The fitted reading on the view, with the crop (or the one being dragged) over it.
    void ShowView();
    void ChangeFrame(const PictureFrame& frame);
    void BindCropping(wxWindow* window);
    // Mouse positions on the view's image.
    void OnPress(const wxPoint& at);
    void OnDrag(const wxPoint& at);
    void OnRelease(const wxPoint& at);

    wxStaticBitmap* m_view = nullptr;
    wxImage m_reading; // not yet fitted
    wxImage m_fitted;  // the reading as fitted, without the crop drawn
    wxSize m_picture;  // the picture's own size
    PictureFrame m_frame;
    std::optional<CropDrag> m_drag;
    wxRect m_dragged; // the rectangle of the drag going on, in the view's pixels
    wxSize m_fittedFor; // the pane's size that the view was last fitted to
    wxString m_hint;
};
