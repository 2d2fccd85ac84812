// The preview's zoom keys: Ctrl with plus (or equals, on the same key of many keyboards)
// zooms in, Ctrl+minus zooms out, Ctrl+0 shows the page at its own size; the keypad's
// keys alike. They are accelerators, so they work wherever the focus is in the window,
// the preview included. Only the view is zoomed: the art and its document stay as made.
#include <vector>

#include <wx/accel.h>

#include "output/web_control.h"
#include "ui/krevo_frame.h"
#include "ui/preview_zoom.h"

void KrevoImgFrame::BindPreviewZoom(std::vector<wxAcceleratorEntry>& keys)
{
    const struct {
        int flags;
        int key;
        int command;
    } zoomKeys[] = {
        // A keyboard where plus is shifted equals sends the key with Shift held.
        {wxACCEL_CTRL, '=', wxID_ZOOM_IN},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '=', wxID_ZOOM_IN},
        {wxACCEL_CTRL, '+', wxID_ZOOM_IN},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '+', wxID_ZOOM_IN},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, wxID_ZOOM_IN},
        {wxACCEL_CTRL, '-', wxID_ZOOM_OUT},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, wxID_ZOOM_OUT},
        {wxACCEL_CTRL, '0', wxID_ZOOM_100},
        {wxACCEL_CTRL, WXK_NUMPAD0, wxID_ZOOM_100},
    };
    for (const auto& entry : zoomKeys)
        keys.emplace_back(entry.flags, entry.key, entry.command);
    for (int command : {wxID_ZOOM_IN, wxID_ZOOM_OUT, wxID_ZOOM_100})
        Bind(wxEVT_MENU, &KrevoImgFrame::OnPreviewZoom, this, command);
}

void KrevoImgFrame::OnPreviewZoom(wxCommandEvent& event)
{
    const double zoom = Browser->GetZoom();
    switch (event.GetId()) {
    case wxID_ZOOM_IN:
        Browser->SetZoom(ZoomedIn(zoom));
        break;
    case wxID_ZOOM_OUT:
        Browser->SetZoom(ZoomedOut(zoom));
        break;
    default:
        Browser->SetZoom(kPreviewZoomReset);
        break;
    }
}
