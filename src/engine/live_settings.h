// The settings that a conversion reads while it runs. The window answers from its
// controls, so a change during a run takes effect at the next read; the command line and
// the tests answer from fixed values.
#pragma once

#include <wx/string.h>

class LiveSettings {
public:
    virtual ~LiveSettings() = default;

    // "Improve speed (lower quality)": read for every cell.
    virtual bool SpeedMode() const = 0;
    // "Show preview (slow)": read for every cell.
    virtual bool ShowPreview() const = 0;
    // "Block Mode": read at every row end.
    virtual bool BlockMode() const = 0;
    // "Split every x chars:" and its maximum: read at every row end and before box splitting.
    virtual bool SplitLines() const = 0;
    virtual long SplitMaximum() const = 0;

    // A line is longer than the split maximum; the run stops after this returns.
    virtual void ReportLineTooLong(const wxString& message, const wxString& caption) = 0;
};
