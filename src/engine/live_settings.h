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

// Settings that do not change during a run.
class FixedLiveSettings : public LiveSettings {
public:
    bool speedMode = true;
    bool showPreview = false;
    bool blockMode = false;
    bool splitLines = false;
    long splitMaximum = 1501;
    // What ReportLineTooLong was last given (empty when it was never called).
    wxString reportedMessage;
    wxString reportedCaption;
    int reportCount = 0;

    bool SpeedMode() const override { return speedMode; }
    bool ShowPreview() const override { return showPreview; }
    bool BlockMode() const override { return blockMode; }
    bool SplitLines() const override { return splitLines; }
    long SplitMaximum() const override { return splitMaximum; }
    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        reportedMessage = message;
        reportedCaption = caption;
        ++reportCount;
    }
};
