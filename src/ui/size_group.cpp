// The Size group of the settings panel's second column: the art's size in characters
// ("Columns" and "Rows", each off unless ticked), and the characters that the last run
// with the panel's settings made, marks included.
#include <algorithm>

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "engine/run_settings.h"
#include "engine/status_text.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"
#include "ui/panel_controls.h"
#include "ui/run_report.h"

const long KrevoImgFrame::ID_STATICTEXTSIZE = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXCOLUMNS = wxNewId();
const long KrevoImgFrame::ID_SPINCTRLCOLUMNS = wxNewId();
const long KrevoImgFrame::ID_CHECKBOXROWS = wxNewId();
const long KrevoImgFrame::ID_SPINCTRLROWS = wxNewId();
const long KrevoImgFrame::ID_STATICTEXTCHARACTERS = wxNewId();

namespace {

// Where the spin controls stand in the column, and their width (the rest of the column).
constexpr int kSpinOffset = 96;
// More characters than the art of the largest picture has.
constexpr double kWidestCharCount = 999999999;
const wxSize kSpinSize(120, -1);

} // namespace

void KrevoImgFrame::CreateSizeGroup(ColumnPlacer& column)
{
    const wxPoint at = wxDefaultPosition;
    const wxSize size = wxDefaultSize;
    StaticTextSize =
        new wxStaticText(Panel1, ID_STATICTEXTSIZE, _("Size in characters"), at, size, 0, "ID_STATICTEXTSIZE");
    SetLabelFont(StaticTextSize, HeadingFont());
    column.Place(StaticTextSize, 2);

    const struct {
        wxCheckBox*& box;
        wxSpinCtrl*& spin;
        long boxId;
        long spinId;
        const char* boxName;
        const char* spinName;
        wxString label;
        SettingRange range;
        int start;
    } rows[] = {
        {CheckBoxColumns, SpinCtrlColumns, ID_CHECKBOXCOLUMNS, ID_SPINCTRLCOLUMNS, "ID_CHECKBOXCOLUMNS",
         "ID_SPINCTRLCOLUMNS", _("Columns"), kColumnsRange, kColumnsStart},
        {CheckBoxRows, SpinCtrlRows, ID_CHECKBOXROWS, ID_SPINCTRLROWS, "ID_CHECKBOXROWS", "ID_SPINCTRLROWS",
         _("Rows"), kRowsRange, kRowsStart},
    };
    for (const auto& row : rows) {
        row.box = new wxCheckBox(Panel1, row.boxId, row.label, at, size, 0, wxDefaultValidator, row.boxName);
        row.spin = new wxSpinCtrl(Panel1, row.spinId, wxString::Format("%i", row.start), at, kSpinSize,
                                  wxSP_ARROW_KEYS, row.range.minimum, row.range.maximum, row.start, row.spinName);
        // The spin control is the higher of the two: the check box is centred on it.
        column.Place(row.spin, 2);
        row.spin->Move(row.spin->GetPosition().x + kSpinOffset, row.spin->GetPosition().y);
        column.CentreBeside(row.box, row.spin, 0);
    }
    CheckBoxColumns->SetToolTip(_("Scale the picture so that every line has this many characters"));
    CheckBoxRows->SetToolTip(_("Scale the picture so that the art has this many lines"));

    // As wide as the count of the largest art takes, so that no count runs past the panel.
    StaticTextCharacters = new wxStaticText(Panel1, ID_STATICTEXTCHARACTERS, wxEmptyString, at,
                                            wxSize(216, -1), wxST_NO_AUTORESIZE, "ID_STATICTEXTCHARACTERS");
    const wxSize widest = StaticTextCharacters->GetTextExtent(CharactersWithMarksText(kWidestCharCount));
    StaticTextCharacters->SetSize(wxSize(std::max(216, widest.x), widest.y));
    column.Place(StaticTextCharacters, 0);
}

void KrevoImgFrame::ReadSizeGroup(PictureSettings& settings) const
{
    settings.columns = CheckBoxColumns->GetValue() ? SpinCtrlColumns->GetValue() : kNoSize;
    settings.rows = CheckBoxRows->GetValue() ? SpinCtrlRows->GetValue() : kNoSize;
}

void KrevoImgFrame::OnSizeChoice(wxCommandEvent& event)
{
    (void)event;
    EnableSizeAndPasteGroups(true);
    RefreshEstimateLabel();
}
