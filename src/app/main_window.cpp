/*
 * Builds and shows the main window; a command-line picture is converted from the event queue once
 * the loop is running.
 */
#include "app/main_window.h"

#include "ui/krevo_frame.h"

KrevoImgFrame* StartMainWindow(const wxString& settingsPath, const wxString& picture)
{
    auto* frame = new KrevoImgFrame(nullptr, wxID_ANY);
    frame->UseSettingsFile(settingsPath);
    frame->Show(true);
    if (!picture.empty())
        frame->CallAfter([frame, picture] { frame->OpenAndConvert(picture); });
    return frame;
}
