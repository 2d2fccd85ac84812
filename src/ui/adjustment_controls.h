// The Picture group's adjustments of the picture's tones: Brightness, Contrast and Gamma
// sliders, each with its value beside it, the Auto levels box and Reset, which puts them
// back to no adjustment. A slider reports its change while it moves; the box and Reset at
// once.
#pragma once

#include <functional>

#include <wx/panel.h>

#include "engine/run_settings.h"
#include "ui/setting_change.h"

class wxButton;
class wxCheckBox;
class wxSlider;
class wxStaticText;

class AdjustmentControls : public wxPanel {
public:
    // Made `width` pixels wide in `parent`, as high as its controls.
    AdjustmentControls(wxWindow* parent, int width);

    PictureAdjustments Adjustments() const;
    // Puts `adjustments` on the controls; no change is reported.
    void ShowAdjustments(const PictureAdjustments& adjustments);

    // What a user does with the controls, each reported as a change.
    void MoveBrightness(int brightness);
    void MoveContrast(int contrast);
    void MoveGamma(int step);
    void TickAutoLevels(bool ticked);
    void Reset();

    std::function<void(SettingChange change)> onChanged;

private:
    // A labelled slider with its value beside it, on the next line; `value` gets the value's text.
    wxSlider* AddSlider(const wxString& label, const char* name, SettingRange range, int width,
                        wxStaticText*& value);
    void BindChanges();
    void ShowValues();
    void Changed(SettingChange change);

    wxSlider* m_brightness = nullptr;
    wxSlider* m_contrast = nullptr;
    wxSlider* m_gamma = nullptr;
    wxStaticText* m_brightnessValue = nullptr;
    wxStaticText* m_contrastValue = nullptr;
    wxStaticText* m_gammaValue = nullptr;
    wxCheckBox* m_autoLevels = nullptr;
    wxButton* m_reset = nullptr;
    int m_nextTop = 0;
};
