// A conversion run with fixed host answers, and everything it leaves behind: the text,
// the counts, the reports, the documents shown. For comparing runs that must agree (rows
// fitted on one thread or several, a picture decoded first or while it is converted).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/conversion_run.h"
#include "support/reference_state.h"

class RowFeed;

struct RunSetup {
    bool speed = true;
    bool block = false;
    bool split = false;
    long maximum = 1501;
    bool border = true;
    bool blur = false;
    int width = ConversionOptions().gridWidth;
    int height = ConversionOptions().gridHeight;
    int threshold = RunState().tintThreshold;
    wchar_t fill = L'.';
    // How the picture is read (PictureSettings).
    PictureReading reading = PictureReading::AsDrawn;
    int detail = kDetailStart;
    int percent = kAutomaticThreshold;
    bool invert = false;
    // Photo and Black and white fitted in this place's font; none: on the grid.
    std::optional<FontProfileId> fontProfile;
    // Cropped, turned and mirrored before it is read.
    PictureFrame frame;
    // More than one: the host declares its settings fixed, so that rows may run in parallel.
    int threads = 1;
};

struct RunResult {
    wxString text;
    double marks = 0;
    double chars = 0;
    bool cancelled = false;
    std::vector<wxString> reports; // "caption|message"
    std::vector<wxString> documents;
    int64_t total = -1; // announced when the run started
    CellTally tally;
};

// Runs a conversion of `picture` from freshly reset settings; with `arriving`, the rows of
// `picture` are read as the feed announces them. Progress reported by ticks must never go
// back.
RunResult RunRecorded(const wxImage& picture, const RunSetup& setup, RowFeed* arriving = nullptr);

// Every part of `got` equals the same part of `want`.
void ExpectSameRun(const RunResult& got, const RunResult& want);
