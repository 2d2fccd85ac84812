// Shows a piece of text art in the preview pane: wraps it into the XHTML document, writes
// that to a new temporary file, has the preview control open it and removes the file.
#pragma once

#include <wx/string.h>

#include "output/html_document.h"

class KrevoWebControl;

// Writes the document for `body` (font variant for a non-zero `fontSize`, plain for 0) to
// a new file "KrevoImg-..." in the temporary directory, tells `control` to open it
// (nothing is opened without a control) and removes the file before returning. Failures
// are not reported. `look` chooses the page's colours.
void ShowHtmlDocument(wxString body, int fontSize, KrevoWebControl* control, DocumentLook look = DocumentLook::Light);
