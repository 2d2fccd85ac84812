/*
 * Builds the preview's zoom keys from a table of flags, key and command, and turns a zoom command
 * into the next zoom through the steps of preview_zoom.
 */
#include "ui/preview_zoom_keys.h"

#include <wx/defs.h>

#include "ui/preview_zoom.h"

std::vector<wxAcceleratorEntry> PreviewZoomKeys()
{
    // One row per key; the in-command is listed four times, with and without Shift, for both '='
    // and '+'.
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
    std::vector<wxAcceleratorEntry> keys;
    for (const auto& entry : zoomKeys)
        keys.emplace_back(entry.flags, entry.key, entry.command);
    return keys;
}

double ZoomAfterCommand(int command, double zoom)
{
    switch (command) {
    case wxID_ZOOM_IN:
        return ZoomedIn(zoom);
    case wxID_ZOOM_OUT:
        return ZoomedOut(zoom);
    // Any other command, wxID_ZOOM_100 among them, gives the page's own size, 1.
    default:
        return kPreviewZoomReset;
    }
}
