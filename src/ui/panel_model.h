// The settings panel's state as the window and its runs take it: read from the panes in
// one place after each change (KrevoImgFrame::ReadPanel), then turned here into one run's
// settings, the estimate of the art's size and the reason a size cannot be made. No
// controls: the panes show the state, this says what it means.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include "engine/grid_size.h"
#include "engine/run_settings.h"
#include "ui/panel_state.h"

// The settings of a run with the panel in `state`: the tint counts from its first move on
// (kStartTintThreshold before), the threshold slider only with Automatic off, Columns and
// Rows only when ticked; a fill or target index out of range reads as the first.
RunSettings RunSettingsOf(const PanelState& state);

// The art's size for the estimate. With Columns or Rows, the grid of the picture scaled
// to them; without, the picture's own size divided by the cell steps, as the estimate
// label has always counted (the border not added).
GridSize EstimatedGrid(int pictureWidth, int pictureHeight, const PictureSettings& settings);

// "Resulting number of chars/lines: ..." for `picture`; empty without a picture.
wxString EstimateText(const wxImage& picture, const PictureSettings& settings);

class PanelModel {
public:
    // The panel as read last, and the run settings it gives.
    const PanelState& State() const { return m_state; }
    const RunSettings& Settings() const { return m_settings; }
    // Takes the panel as just read.
    void Take(const PanelState& state);

    // The estimate for `picture` with the panel's settings.
    wxString EstimateText(const wxImage& picture) const { return ::EstimateText(picture, m_settings); }
    // Why `picture` cannot be scaled to the panel's Columns and Rows; empty when it can.
    wxString SizeProblem(const wxImage& picture) const;

private:
    PanelState m_state;
    RunSettings m_settings = RunSettingsOf(PanelState());
};
