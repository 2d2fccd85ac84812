// The settings panel: a pane that scrolls up and down, with the original window's
// controls in their places (the fill characters, Block Mode, the tint, width and height
// with Preserve Aspect, the estimate, the border, blur, splitting, speed and preview) and,
// right of them, a second column for the Picture and Size groups. The controls keep their
// names on the frame (FormControls); the frame's handlers of the tint, size and fill
// controls call the methods here, and a change of the others is reported.
#pragma once

#include <functional>

#include <wx/scrolwin.h>

#include "ui/form_controls.h"
#include "ui/panel_controls.h"
#include "ui/panel_state.h"
#include "ui/setting_change.h"

class SettingsPanel : public wxScrolledWindow {
public:
    // Makes the panel and its controls, and gives each its name in `names`.
    SettingsPanel(wxWindow* parent, FormControls& names);

    // Puts `group` (a child of this panel) below the groups already in the second
    // column, with `gapBelow` pixels below it.
    void PlaceInSecondColumn(wxWindow* group, int gapBelow);

    // The panel's part of the state: the fill, the tint (as last let go), the sizes, the
    // options.
    void ReadState(PanelState& state) const;
    // Puts `state` on the controls and their labels as a user leaves them; no change is
    // reported.
    void ApplyState(const PanelState& state);

    // After the tint slider's change: the label shows its position, which counts from now
    // on (until the first change the threshold is the start one, see RunSettingsOf).
    void TakeTint();
    // After a change of the width (or height) slider: its percentage, and with Preserve
    // Aspect the other slider at the same position with the same percentage.
    void TakeSize(bool widthMoved);
    // The estimate label.
    void ShowEstimate(const wxString& text);
    // "Split every x chars" greyed while the lines are grouped into a place's boxes.
    void AllowSplit(bool allowed);

    // The scrolled area around the controls (the second column's groups included); the
    // width the pane needs to show all of it beside its scroll bar.
    int FitScrollArea();

    // A change of a control that has no handler of its own on the frame: the check boxes,
    // the split count, and a slider moving (its handler runs once it is let go).
    std::function<void(SettingChange change)> onChanged;

private:
    void CreateControls(FormControls& names);
    void PlaceBelowSplit();
    void BindChanges();
    void Report(SettingChange change);

    wxRadioButton* m_fills[4] = {};
    wxCheckBox* m_blockMode = nullptr;
    wxSlider* m_tint = nullptr;
    wxStaticText* m_tintValue = nullptr;
    wxSlider* m_width = nullptr;
    wxSlider* m_height = nullptr;
    wxStaticText* m_widthPercent = nullptr;
    wxStaticText* m_heightPercent = nullptr;
    wxCheckBox* m_preserveAspect = nullptr;
    wxStaticText* m_estimate = nullptr;
    wxCheckBox* m_border = nullptr;
    wxCheckBox* m_blur = nullptr;
    wxCheckBox* m_split = nullptr;
    wxSpinCtrl* m_splitMaximum = nullptr;
    wxStaticText* m_splitNote = nullptr;
    wxCheckBox* m_speed = nullptr;
    wxCheckBox* m_preview = nullptr;
    // The tint position the label shows (the slider's when last let go), and whether the
    // tint has been moved at all.
    int m_tintTaken;
    bool m_tintMoved = false;
    ColumnPlacer m_secondColumn;
};
