// The art as it leaves the window: the plain text of the whole art or of one box, the
// clipboard, Save As (its dialog and the file), and what the status bar says of both.
#pragma once

#include <string>

#include <wx/string.h>

#include "engine/paste_target.h"
#include "output/html_document.h"

class wxWindow;

// The UTF-8 text of the art whose document body is `body` and whose lines `boxes` groups:
// the whole art for `box` 0 (as `krevoimg-cli --format text` writes it), box `box` alone
// (counted from 1, as `--box` writes it) otherwise. Empty for a box the art does not have.
std::string ArtText(const wxString& body, const PasteBoxes& boxes, long box);

// Puts `utf8` on the clipboard as plain text only, and keeps it there after the program
// ends where the system allows. False when the clipboard cannot be opened.
bool PutTextOnClipboard(const std::string& utf8);

// Puts the PNG picture `png` on the clipboard as image/png. False when the clipboard cannot
// be opened.
bool PutPictureOnClipboard(const std::string& png);

// The Save As dialog's file types: plain text first, then the document, then the picture.
wxString SaveWildcard();
// `path` as chosen in the dialog: a name without a known extension gets that of the file
// type chosen (its index in SaveWildcard()).
wxString PathWithExtension(const wxString& path, int filterIndex);

// Where Save As offers to write: the folder saved to last, else the picture's own; the
// picture's name with "-art.txt" ("krevo-art.txt" for a picture that has no file).
struct SavePlace {
    wxString folder; // empty: the dialog's own choice
    wxString name;
};
SavePlace SuggestedSavePlace(const wxString& picturePath, const wxString& lastSaveFolder);

// The Save As dialog over `parent`, opened at `place`: the path chosen (with the extension of
// the file type chosen), empty when it was cancelled.
wxString AskSavePath(wxWindow* parent, const SavePlace& place);

// Writes the art whose document body is `body` to `path`, as text, as the document or as
// the picture (of the look `look`, with the `description` when there is one) by the name's
// extension. `status` says where it went or, when `saved` is false, what went wrong.
struct SavedArt {
    bool saved = false;
    wxString status;
};
SavedArt SaveArtAs(const wxString& path, const wxString& body, const DocumentLook& look,
                   const std::string& description = std::string());

// What the status bar says after Copy put `utf8` on the clipboard: the box chosen (0: the
// whole art) of `boxes`, and the characters copied.
wxString CopiedStatus(long box, size_t boxes, const std::string& utf8);
