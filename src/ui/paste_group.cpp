// The Paste into group of the art bar: where the art is pasted, which groups its lines into
// boxes that fit there, and the look of the preview that goes with the place.
#include <iterator>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "engine/paste_target.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"
#include "ui/panel_state.h"

const long KrevoImgFrame::ID_STATICTEXTPASTE = wxNewId();
const long KrevoImgFrame::ID_CHOICETARGET = wxNewId();
const long KrevoImgFrame::ID_SPINCTRLCUSTOM = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTCUSTOM = wxNewId();

namespace {

wxArrayString PasteTargetLabels()
{
    wxArrayString labels;
    for (const PasteTarget& target : kPasteTargets)
        labels.Add(wxGetTranslation(target.label));
    labels.Add(_("Custom"));
    return labels;
}

} // namespace

void KrevoImgFrame::CreatePasteGroup(wxSizer* target, wxSizer* custom)
{
    const wxPoint at = wxDefaultPosition;
    const wxSize size = wxDefaultSize;
    StaticTextPaste = new wxStaticText(PanelArt, ID_STATICTEXTPASTE, _("Paste into"), at, size, 0,
                                       "ID_STATICTEXTPASTE");
    ChoiceTarget = new wxChoice(PanelArt, ID_CHOICETARGET, at, size, PasteTargetLabels(), 0, wxDefaultValidator,
                                "ID_CHOICETARGET");
    ChoiceTarget->SetSelection(0);
    ChoiceTarget->SetToolTip(_("The art's lines are grouped into boxes that each fit where they are pasted"));
    // As wide as GTK needs for the digits of the largest count and the two buttons.
    SpinCtrlCustom = new wxSpinCtrl(PanelArt, ID_SPINCTRLCUSTOM, wxString::Format("%ld", kCustomTargetStart), at,
                                    size, wxSP_ARROW_KEYS, kCustomTargetRange.minimum,
                                    kCustomTargetRange.maximum, kCustomTargetStart, "ID_SPINCTRLCUSTOM");
    StaticTextCustom = new wxStaticText(PanelArt, ID_STATICTEXTCUSTOM, _("chars"), at, size, 0,
                                        "ID_STATICTEXTCUSTOM");
    const int centre = wxALIGN_CENTER_VERTICAL;
    target->Add(StaticTextPaste, 0, centre | wxRIGHT, 6);
    target->Add(ChoiceTarget, 0, centre);
    custom->Add(SpinCtrlCustom, 0, centre | wxRIGHT, 4);
    custom->Add(StaticTextCustom, 0, centre);
}

void KrevoImgFrame::ReadPasteGroup(RunSettings& settings) const
{
    const int chosen = ChoiceTarget->GetSelection();
    if (chosen == kCustomTargetIndex)
        settings.target = CustomPasteTarget(SpinCtrlCustom->GetValue());
    else if (chosen >= 0 && chosen < kCustomTargetIndex)
        settings.target = kPasteTargets[chosen];
    else
        settings.target = kPasteTargets[0];
}

void KrevoImgFrame::EnableSizeAndPasteGroups(bool enabled)
{
    CheckBoxColumns->Enable(enabled);
    CheckBoxRows->Enable(enabled);
    SpinCtrlColumns->Enable(enabled && CheckBoxColumns->GetValue());
    SpinCtrlRows->Enable(enabled && CheckBoxRows->GetValue());
    ChoiceTarget->Enable(enabled);
    // The custom number of characters is there only for Custom.
    const bool custom = ChoiceTarget->GetSelection() == kCustomTargetIndex;
    SpinCtrlCustom->Enable(enabled && custom);
    if (SpinCtrlCustom->IsShown() != custom) {
        SpinCtrlCustom->Show(custom);
        StaticTextCustom->Show(custom);
        LayOutArtBar();
    }
}

void KrevoImgFrame::OnPasteTargetChoice(wxCommandEvent& event)
{
    (void)event;
    EnableSizeAndPasteGroups(true);
    const RunSettings settings = PanelSettings();
    // The preview shows the art as the place shows it; a place with a dark ground wants
    // the picture's light and dark swapped where the reading can.
    const bool wasDark = CheckBoxDark->GetValue();
    CheckBoxDark->SetValue(settings.target.darkByDefault);
    if (settings.target.darkByDefault && settings.reading != PictureReading::AsDrawn) {
        CheckBoxInvert->SetValue(true);
        RefreshPictureGroup();
    }
    // Splitting and the target's boxes would both group the lines.
    if (settings.target.limitCount > 0 && CheckBoxSplit->GetValue()) {
        CheckBoxSplit->SetValue(false);
        StatusBar1->SetStatusText(
            wxString::Format(_("\"Split every x chars\" is off: the boxes for %s group the lines."),
                             wxGetTranslation(settings.target.label)),
            0);
    }
    if (CheckBoxDark->GetValue() != wasDark)
        ShowKeptArt();
    RefreshEstimateLabel();
}

void KrevoImgFrame::OnPasteTargetCustom(wxCommandEvent& event)
{
    (void)event;
    RefreshEstimateLabel();
}
