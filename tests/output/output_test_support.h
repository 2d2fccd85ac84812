// Helpers shared by the output tests: a private temporary directory and the document
// text written out by hand.
#pragma once

#include <string>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/string.h>

namespace krevo_test {

// The document header as the preview must write it, byte for byte, up to the body start
// tag (the font wrapper is not included).
extern const char kDocumentHeader[];

// Makes a new directory and points TMPDIR at it for the lifetime of the object, so that
// the files that the code under test puts into the temporary directory can be counted
// without interference from other programs. The directory is removed afterwards.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const wxString& Path() const { return m_path; }
    // Sorted names (not paths) of the entries directly inside the directory that match
    // `pattern`; `flags` selects files and/or directories (wxDIR_FILES, wxDIR_DIRS).
    wxArrayString Entries(const wxString& pattern, int flags) const;

private:
    wxString m_path;
    wxString m_oldTmpDir;
    bool m_hadTmpDir = false;
};

// Makes the places' fonts unpacked in the build tree (the fetch_fonts test) known to the
// process's fontconfig, which every drawing's font map reads.
bool AddPlaceFonts();

// Whole content of a file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const wxString& path);

} // namespace krevo_test
