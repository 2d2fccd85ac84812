/*
 * Turns the panel's state into the settings a run takes, and from those estimates how many
 * characters and lines the art will have. PanelModel::Take stores a state together with its
 * converted settings, so the settings read later always match the last state given.
 */
#include "ui/panel_model.h"

#include <algorithm>
#include <iterator>

#include <wx/intl.h>

#include "engine/grid_size.h"
#include "engine/image_preparation.h"

RunSettings RunSettingsOf(const PanelState& state)
{
    RunSettings settings;
    const int fills = static_cast<int>(std::size(kFillChoices));
    // A fill index outside the choices falls back to the first fill.
    settings.fillChar = kFillChoices[state.fill >= 0 && state.fill < fills ? state.fill : 0].character;
    settings.blockMode = state.blockMode;
    settings.tintThreshold = state.tintMoved ? TintThresholdForPosition(state.tintPosition) : kStartTintThreshold;
    settings.gridWidth = state.widthSlider;
    settings.gridHeight = state.heightSlider;
    settings.border = state.border;
    settings.blur = state.blur;
    settings.splitLines = state.split;
    settings.splitMaximum = state.splitMaximum;
    settings.speedMode = state.speedMode;
    settings.showPreview = state.showPreview;

    settings.reading = state.reading;
    settings.invert = ReadsInverted(state.reading, state.invert, state.darkBackground);
    settings.ground = state.ground;
    settings.adjustments = state.adjustments;
    settings.detail = state.detail;
    // Automatic thresholding is passed as the kAutomaticThreshold value instead of the slider's
    // position.
    settings.threshold = state.automaticThreshold ? kAutomaticThreshold : state.threshold;
    settings.frame = state.frame;

    settings.columns = state.columnsOn ? state.columns : kNoSize;
    settings.rows = state.rowsOn ? state.rows : kNoSize;

    // Any other target index leaves the target as RunSettings starts it.
    if (state.target == kCustomTargetIndex)
        settings.target = CustomPasteTarget(state.customCharacters);
    else if (state.target >= 0 && state.target < kCustomTargetIndex)
        settings.target = kPasteTargets[state.target];
    // One way of grouping the lines at a time: a place's boxes before splitting.
    if (settings.target.limitCount > 0)
        settings.splitLines = false;
    // Called last, once the target and the line splitting are settled.
    FitInThePlacesFont(settings);
    return settings;
}

GridSize EstimatedGrid(int pictureWidth, int pictureHeight, const PictureSettings& settings)
{
    if (settings.columns != kNoSize || settings.rows != kNoSize) {
        const wxSize scaled = ScaledPictureSize(pictureWidth, pictureHeight, settings);
        return GridSizeOf(scaled.GetWidth(), scaled.GetHeight(), settings);
    }
    const CellSteps steps = CellStepsFor(settings);
    // Integer division drops partial cells. For example, 800 by 600 with steps of 2 and 4 gives
    // 400 columns and 150 lines.
    return GridSize{pictureWidth / steps.horizontal, pictureHeight / steps.vertical};
}

wxString EstimateText(const wxImage& picture, const PictureSettings& settings)
{
    if (!picture.IsOk())
        return wxString();
    // A size the picture cannot be scaled to makes no art: no size is shown for it.
    if (!FramedSizeProblem(picture, settings).empty())
        return _("Resulting number of chars/lines:\nnone: the size asked for is too large");
    // The estimate is made from the picture as the frame leaves it, not from its loaded size.
    const wxSize framed = FramedSize(picture.GetWidth(), picture.GetHeight(), settings.frame);
    const GridSize grid = EstimatedGrid(framed.GetWidth(), framed.GetHeight(), settings);
    return wxString::Format(_("Resulting number of chars/lines:\nWidth: %i root-chars/line\nHeight: %i lines"),
                            grid.columns, grid.rows);
}

void PanelModel::Take(const PanelState& state)
{
    m_state = state;
    m_settings = RunSettingsOf(state);
}

wxString PanelModel::SizeProblem(const wxImage& picture) const
{
    // With no picture there is no problem to report, so the result is an empty string.
    return picture.IsOk() ? FramedSizeProblem(picture, m_settings) : wxString();
}
