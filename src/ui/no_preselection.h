// A file dialog that opens with nothing chosen. GTK chooses the first entry of a folder
// as soon as the folder is listed (the first folder or file, whatever it is), so that
// Return would open it; here that choice is undone each time a folder is listed, until
// the user presses a key. What the user clicks stays chosen.
#pragma once

class wxFileDialog;

// Call once the dialog is made and before it is shown.
void KeepNothingPreselected(wxFileDialog& dialog);

// How many of GTK's own choices have been undone in `dialog` so far (0 where the toolkit
// chooses nothing by itself).
int UndonePreselections(wxFileDialog& dialog);
