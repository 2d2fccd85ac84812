// Live settings that do not change during a run, and what the run reported of a line too
// long, for tests that drive the conversion loop directly.
#pragma once

#include <wx/string.h>

#include "engine/live_settings.h"
#include "engine/run_settings.h"

class FixedLiveSettings : public LiveSettings {
public:
    bool speedMode = RunSettings().speedMode;
    bool showPreview = RunSettings().showPreview;
    bool blockMode = RunSettings().blockMode;
    bool splitLines = RunSettings().splitLines;
    long splitMaximum = RunSettings().splitMaximum;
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
