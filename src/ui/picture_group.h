// The Picture group of the settings panel's second column: how the picture's pixels are
// read (as drawn, as a photo, or split into black and white), Invert, the Detail of Photo
// and the Threshold of Black and white with its automatic value. Each control is on only
// as far as the reading chosen uses it. A change is reported once the group shows it.
#pragma once

#include <functional>

#include <wx/panel.h>

#include "engine/run_settings.h"
#include "ui/panel_state.h"
#include "ui/setting_change.h"

class AdjustmentControls;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSlider;
class wxStaticText;

class PictureGroup : public wxPanel {
public:
    // Makes the group in `parent`, as large as its controls.
    explicit PictureGroup(wxWindow* parent);

    // The group's part of the state: the reading, Invert, Detail, and the threshold slider
    // with Automatic (the slider shows the automatic value while that is ticked).
    void ReadState(PanelState& state) const;
    // Puts `state` on the controls; no change is reported.
    void ApplyState(const PanelState& state);

    // The threshold Black and white picks by itself for the picture shown, in percent:
    // the slider stands there while Automatic is ticked.
    void SetAutomaticThreshold(int percent);

    // What a user does with the controls, each reported as a change: a reading chosen,
    // Invert or Automatic ticked or not, a slider moved to a value.
    void ChooseReading(PictureReading reading);
    void TickInvert(bool ticked);
    void ChooseGround(TransparentGround ground);
    void TickAutomatic(bool ticked);
    void MoveDetail(int detail);
    void MoveThreshold(int percent);
    // Brightness, Contrast, Gamma, Auto levels and Reset.
    AdjustmentControls& Adjustments() { return *m_adjustments; }

    std::function<void(SettingChange change)> onChanged;

private:
    void CreateControls();
    void BindChanges();
    // After any change: the controls on for the reading, the threshold slider at the
    // automatic value while Automatic is ticked, and the value shown beside it.
    void ShowReading();
    void Changed(SettingChange change);
    PictureReading ChosenReading() const;

    wxRadioButton* m_asDrawn = nullptr;
    wxRadioButton* m_photo = nullptr;
    wxRadioButton* m_blackAndWhite = nullptr;
    wxCheckBox* m_invert = nullptr;
    wxStaticText* m_groundLabel = nullptr;
    wxChoice* m_ground = nullptr;
    AdjustmentControls* m_adjustments = nullptr;
    wxStaticText* m_detailLabel = nullptr;
    wxSlider* m_detail = nullptr;
    wxStaticText* m_fewer = nullptr;
    wxStaticText* m_more = nullptr;
    wxStaticText* m_thresholdLabel = nullptr;
    wxSlider* m_threshold = nullptr;
    wxStaticText* m_thresholdValue = nullptr;
    wxCheckBox* m_automatic = nullptr;
    int m_automaticThreshold = 0;
};
