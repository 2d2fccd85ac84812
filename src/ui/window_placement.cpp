/*
 * Saves and restores the main window's place. PlacementOf fills a WindowPlacement, and PlaceWindow
 * applies it by setting the saved rectangle first and maximising afterwards.
 */
#include "ui/window_placement.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

// Windows smaller than this are not made from a remembered size.
const wxSize kSmallestWindow(320, 240);

} // namespace

WindowPlacement PlacementOf(const wxTopLevelWindow& window)
{
    WindowPlacement placement;
    placement.maximized = window.IsMaximized();
    // The rectangle of a maximised or iconised window is not its normal place, so it is marked
    // unknown.
    placement.known = !placement.maximized && !window.IsIconized();
    placement.rect = window.GetRect();
    return placement;
}

void PlaceWindow(wxTopLevelWindow& window, const WindowPlacement& placement)
{
    if (placement.known) {
        const int at = wxDisplay::GetFromPoint(placement.rect.GetTopLeft());
        const wxRect area = wxDisplay(at == wxNOT_FOUND ? 0u : static_cast<unsigned>(at)).GetClientArea();
        // Each side is kept within the work area. The minimum shrinks with a tiny area, so the
        // clamp's low bound never passes its high one.
        const wxSize size(std::clamp(placement.rect.width, std::min(kSmallestWindow.x, area.width), area.width),
                          std::clamp(placement.rect.height, std::min(kSmallestWindow.y, area.height), area.height));
        if (at == wxNOT_FOUND)
            window.SetSize(size);
        else
            window.SetSize(wxRect(placement.rect.GetTopLeft(), size));
    }
    if (placement.maximized)
        window.Maximize(true);
}
