// The settings remembered between starts: the panels' values, the last folder of the file
// dialog, the recent files and the window's place, read from the settings file when the
// window is given one and written back when it closes; "Reset to defaults".
#include <algorithm>
#include <array>
#include <iterator>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"

namespace {

// The fill radio buttons in the order of kFillChoices.
template <typename Frame>
auto FillButtons(Frame& frame)
{
    return std::array<wxRadioButton*, 4>{frame.RadioButton1, frame.RadioButton2, frame.RadioButton3,
                                         frame.RadioButton4};
}

// Windows smaller than this are not made from a remembered size.
const wxSize kSmallestWindow(320, 240);

} // namespace

PanelState KrevoImgFrame::CurrentPanelState() const
{
    PanelState state;
    const auto fills = FillButtons(*this);
    static_assert(std::tuple_size<decltype(fills)>::value == std::size(kFillChoices), "one button per fill");
    for (size_t i = 0; i < fills.size(); ++i) {
        if (fills[i]->GetValue())
            state.fill = static_cast<int>(i);
    }
    state.blockMode = CheckBoxCrop->GetValue();
    state.tintPosition = Slider->GetValue();
    // Until the slider moves, the threshold is the start one, whatever the slider shows.
    state.tintMoved = conversionSettings.tintThreshold != kStartTintThreshold;
    state.widthSlider = SliderWidth->GetValue();
    state.heightSlider = SliderHeight->GetValue();
    state.preserveAspect = CheckBoxAR->GetValue();
    state.border = CheckBoxBorder->GetValue();
    state.blur = CheckBoxBlur->GetValue();
    state.split = CheckBoxSplit->GetValue();
    state.splitMaximum = SpinCtrlSplit->GetValue();
    state.speedMode = CheckBoxSpeed->GetValue();
    state.showPreview = CheckBoxPre->GetValue();

    state.reading = RadioPhoto->GetValue()        ? PictureReading::Photo
                    : RadioBlackWhite->GetValue() ? PictureReading::BlackAndWhite
                                                  : PictureReading::AsDrawn;
    state.invert = CheckBoxInvert->GetValue();
    state.detail = SliderDetail->GetValue();
    state.threshold = SliderThreshold->GetValue();
    state.automaticThreshold = CheckBoxAutomatic->GetValue();

    state.columnsOn = CheckBoxColumns->GetValue();
    state.columns = SpinCtrlColumns->GetValue();
    state.rowsOn = CheckBoxRows->GetValue();
    state.rows = SpinCtrlRows->GetValue();

    state.target = std::clamp(ChoiceTarget->GetSelection(), 0, kCustomTargetIndex);
    state.customCharacters = SpinCtrlCustom->GetValue();
    state.darkBackground = CheckBoxDark->GetValue();
    return state;
}

void KrevoImgFrame::ApplyPanelState(const PanelState& state)
{
    // The first column, with what its handlers keep in the window's record.
    const auto fills = FillButtons(*this);
    fills[static_cast<size_t>(std::clamp(state.fill, 0, static_cast<int>(fills.size()) - 1))]->SetValue(true);
    wxCommandEvent none;
    OnRadioButton1Select(none);
    CheckBoxCrop->SetValue(state.blockMode);
    Slider->SetValue(state.tintPosition);
    StaticText->SetLabel(wxString::Format(_("%i"), Slider->GetValue()));
    conversionSettings.tintThreshold =
        state.tintMoved ? TintThresholdForPosition(Slider->GetValue()) : kStartTintThreshold;
    conversionSettings.solidCellCacheStale = true;
    // Each slider with its own label: Preserve Aspect is set once both are.
    CheckBoxAR->SetValue(false);
    SliderWidth->SetValue(state.widthSlider);
    SetSizeLabels(SliderWidth, SliderHeight, true);
    SliderHeight->SetValue(state.heightSlider);
    SetSizeLabels(SliderHeight, SliderWidth, false);
    CheckBoxAR->SetValue(state.preserveAspect);
    CheckBoxBorder->SetValue(state.border);
    CheckBoxBlur->SetValue(state.blur);
    CheckBoxSplit->SetValue(state.split);
    SpinCtrlSplit->SetValue(static_cast<int>(state.splitMaximum));
    CheckBoxSpeed->SetValue(state.speedMode);
    CheckBoxPre->SetValue(state.showPreview);

    wxRadioButton* const readings[] = {RadioAsDrawn, RadioPhoto, RadioBlackWhite};
    readings[static_cast<size_t>(state.reading)]->SetValue(true);
    CheckBoxInvert->SetValue(state.invert);
    SliderDetail->SetValue(state.detail);
    SliderThreshold->SetValue(state.threshold);
    CheckBoxAutomatic->SetValue(state.automaticThreshold);

    CheckBoxColumns->SetValue(state.columnsOn);
    SpinCtrlColumns->SetValue(state.columns);
    CheckBoxRows->SetValue(state.rowsOn);
    SpinCtrlRows->SetValue(state.rows);

    ChoiceTarget->SetSelection(std::clamp(state.target, 0, kCustomTargetIndex));
    SpinCtrlCustom->SetValue(static_cast<int>(state.customCharacters));
    const bool darkChanged = CheckBoxDark->GetValue() != state.darkBackground;
    CheckBoxDark->SetValue(state.darkBackground);

    EnableSizeAndPasteGroups(true);
    RefreshPictureGroup();
    if (darkChanged)
        ShowKeptArt();
    RefreshEstimateLabel();
}

void KrevoImgFrame::UseSettingsFile(const wxString& path)
{
    m_settingsPath = path;
    m_settingsFile = OpenSettingsFile(path);
    ApplyPanelState(ReadPanelState(*m_settingsFile));
    m_lastFolder = ReadLastFolder(*m_settingsFile);
    m_settingsFile->SetPath(kRecentFilesGroup);
    m_recentFiles->Load(*m_settingsFile);
    m_settingsFile->SetPath("/");
    ApplyWindowPlacement(ReadWindowPlacement(*m_settingsFile));
}

bool KrevoImgFrame::SaveSettings()
{
    if (!m_settingsFile)
        return false;
    WritePanelState(*m_settingsFile, CurrentPanelState());
    WriteLastFolder(*m_settingsFile, m_lastFolder);
    m_settingsFile->SetPath(kRecentFilesGroup);
    m_recentFiles->Save(*m_settingsFile);
    m_settingsFile->SetPath("/");
    WriteWindowPlacement(*m_settingsFile, CurrentWindowPlacement());
    return SaveSettingsFile(*m_settingsFile, m_settingsPath);
}

void KrevoImgFrame::OnCloseSaving(wxCloseEvent& event)
{
    SaveSettings();
    event.Skip();
}

WindowPlacement KrevoImgFrame::CurrentWindowPlacement() const
{
    WindowPlacement placement;
    placement.maximized = IsMaximized();
    // A maximised window leaves the place it had before in the file.
    placement.known = !placement.maximized && !IsIconized();
    placement.rect = GetRect();
    return placement;
}

void KrevoImgFrame::ApplyWindowPlacement(const WindowPlacement& placement)
{
    if (placement.known) {
        // On the display that holds the window's top left corner, or else where the window
        // system puts it; never larger than that display's work area.
        const int at = wxDisplay::GetFromPoint(placement.rect.GetTopLeft());
        const wxRect area = wxDisplay(at == wxNOT_FOUND ? 0u : static_cast<unsigned>(at)).GetClientArea();
        const wxSize size(std::clamp(placement.rect.width, std::min(kSmallestWindow.x, area.width), area.width),
                          std::clamp(placement.rect.height, std::min(kSmallestWindow.y, area.height), area.height));
        if (at == wxNOT_FOUND)
            SetSize(size);
        else
            SetSize(wxRect(placement.rect.GetTopLeft(), size));
    }
    if (placement.maximized)
        Maximize(true);
}
