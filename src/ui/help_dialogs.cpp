/*
 * Help for the window. GuideText gives the guide as one translatable text, and ShowGuide puts it
 * in a modal, resizable dialog with a read-only text field and an OK button. ShowAbout fills the
 * library's About box with the program's name, version and description.
 */
#include "ui/help_dialogs.h"

#include <wx/aboutdlg.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

wxString GuideText()
{
    // The adjacent literals join at compile time into a single string, so _ looks up the whole
    // guide as one catalog entry.
    return _("Turning a picture into art\n"
             "\n"
             "1. Bring a picture in: drop it anywhere on the window, paste it (Ctrl+V), or use "
             "Open New Image (Ctrl+O). It is converted at once.\n"
             "\n"
             "2. Choose how the picture is read, under Picture: As drawn for drawings and logos, "
             "Photo for photographs (Detail sets how much of the picture's texture is kept), Black "
             "and white for a sharp outline at a threshold. Invert reads a light drawing on a dark "
             "ground. Brightness, Contrast, Gamma and Auto levels lift a dark or flat photo; Transparent "
             "parts chooses what a logo's see-through ground becomes.\n"
             "\n"
             "Only part of the picture? Drag a rectangle on the picture (Esc clears it); the Picture "
             "menu turns and mirrors it.\n"
             "\n"
             "3. Choose the size: the sliders set the cells' size, or Size in characters gives the "
             "art a number of columns or rows.\n"
             "\n"
             "4. Under Paste into, choose where the art goes: its lines are grouped into boxes that "
             "fit there, the marks are placed for that place's font, and Dark background makes the art "
             "for a dark theme.\n"
             "\n"
             "5. Look at the art in the preview: View > Fit to Pane (Ctrl+F) shows it whole, Ctrl+0 "
             "at its own size, Ctrl+Plus and Ctrl+Minus zoom.\n"
             "\n"
             "6. Copy it (Ctrl+Shift+C), a box at a time where the place takes boxes, or save it "
             "(Ctrl+S) as text, as a page or as a PNG picture; Edit > Copy as picture puts the art on "
             "the clipboard as it will be seen. A Description travels with the art for people who use "
             "screen readers: in the saved page, in the picture, and as a last line of the copied text "
             "when Edit > Add description when copying is ticked.\n"
             "\n"
             "Edit > Reset settings to defaults puts every setting back as at the first start.");
}

void ShowGuide(wxWindow* parent)
{
    // The dialog lives on the stack and ShowModal blocks until it closes, so the text control, as
    // its child, goes with it when the function returns.
    wxDialog dialog(parent, wxID_ANY, _("Guide"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxTextCtrl(&dialog, wxID_ANY, GuideText(), wxDefaultPosition, wxSize(520, 380),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    // Proportion 1 with wxEXPAND lets the text grow as the dialog is resized. SetSizerAndFit then
    // sizes the dialog for the 520 by 380 text plus the 10-pixel margins.
    sizer->Add(text, 1, wxEXPAND | wxALL, 10);
    sizer->Add(dialog.CreateButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    dialog.SetSizerAndFit(sizer);
    dialog.ShowModal();
}

void ShowAbout(wxWindow* parent)
{
    wxAboutDialogInfo info;
    info.SetName("Krevo-Image Creator");
    // KREVO_VERSION has to be a macro giving a string, and the code does not compile without it.
    info.SetVersion(KREVO_VERSION);
    info.SetDescription(_("Turns a picture into text art made of Unicode combining marks, to paste into chats, "
                          "profiles, posts and pages.\nkrevoimg-cli converts pictures without a window."));
    wxAboutBox(info, parent);
}
