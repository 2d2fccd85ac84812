// The art as it leaves the window: the plain text of the whole art or of one box, the
// clipboard, and the names that Save As offers.
#pragma once

#include <string>

#include <wx/string.h>

#include "engine/paste_target.h"

// The UTF-8 text of the art whose document body is `body` and whose lines `boxes` groups:
// the whole art for `box` 0 (as `krevoimg-cli --format text` writes it), box `box` alone
// (counted from 1, as `--box` writes it) otherwise. Empty for a box the art does not have.
std::string ArtText(const wxString& body, const PasteBoxes& boxes, long box);

// Puts `utf8` on the clipboard as plain text only, and keeps it there after the program
// ends where the system allows. False when the clipboard cannot be opened.
bool PutTextOnClipboard(const std::string& utf8);

// The Save As dialog's file types: plain text first, then the document.
wxString SaveWildcard();
// `path` as chosen in the dialog: a name without a known extension gets that of the file
// type chosen (its index in SaveWildcard()).
wxString PathWithExtension(const wxString& path, int filterIndex);
