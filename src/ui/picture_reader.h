// A picture read for the window on a thread of its own, through the picture entry point:
// the file (or the pasted bytes) is read, checked and decoded there, and the view copy and
// the automatic threshold that the Picture group shows are made there too, so the window
// keeps painting and answering. The end reaches the GUI thread as a call queued on the
// window; meanwhile the GUI thread may ask how far the decoding has got.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <wx/image.h>
#include <wx/string.h>

#include "picture/picture_loading.h"

class wxEvtHandler;

// Where a picture comes from: a file (a regular one), or bytes pasted.
struct PictureSource {
    wxString path;    // empty for pasted bytes
    std::string bytes;
    wxString name;    // what messages call pasted bytes
};

// What a reading leaves: the picture or the problem, and for a picture its view copy and
// the automatic threshold of that copy.
struct ReadPicture {
    wxString path; // the file read; empty for bytes pasted
    PictureLoadResult loaded;
    wxImage viewCopy;
    int automaticThreshold = 0;
};

class PictureReader {
public:
    using Finished = std::function<void(unsigned number, ReadPicture& read)>;

    // Starts reading `source` at once. `finished` is queued on `target` when the reading
    // ends, always, even when the reading was abandoned; `target` must outlive this object.
    PictureReader(wxEvtHandler& target, unsigned number, PictureSource source, Finished finished);
    // Waits for the thread. A decoder that runs in a child process (SVG, HEIF) ends at once
    // once stopped; the others cannot be stopped half-way: this may wait for the rest of
    // the picture, which its size bounds.
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // The picture is no longer wanted: work for it in a child process is ended at once and
    // the reading ends as stopped (its end is still queued).
    void Stop();

    unsigned Number() const { return m_number; }
    // The file read; empty for pasted bytes.
    const wxString& Path() const { return m_path; }
    // The share of the rows decoded so far (0 to 1), or -1 while that is not known (the
    // file is still being read, or its format is decoded in one piece).
    double Progress() const;

private:
    struct Shared;
    static void Read(std::shared_ptr<Shared> shared, PictureSource source, wxEvtHandler& target, unsigned number,
                     Finished finished);

    const unsigned m_number;
    const wxString m_path;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
