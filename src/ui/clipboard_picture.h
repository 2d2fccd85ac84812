// What the clipboard offers to open: the bytes of a picture (asked for by the MIME types
// of the formats that are read, PNG first), or else the first of a list of files.
#pragma once

#include <string>

#include <wx/string.h>

struct ClipboardPicture {
    std::string bytes; // a picture's bytes, not yet checked
    wxString file;     // a file's path, when there are no picture bytes
    bool IsEmpty() const { return bytes.empty() && file.empty(); }
};

// Reads the clipboard; empty when it holds neither, or cannot be opened.
ClipboardPicture ReadClipboardPicture();
