/*
 * Builds the "Size in characters" group: a heading, a Columns row and a Rows row that each pair a
 * check box with a spin control, and a label for the character count. A ColumnPlacer stacks them
 * and the panel is fitted around them. Each spin control is enabled only while its check box is
 * ticked, and EnableNumbers restores that after every change and every ApplyState. User edits and
 * the Tick and Enter methods go through Changed, which informs onChanged when it is set;
 * ApplyState reports nothing.
 */
#include "ui/size_group.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "engine/run_settings.h"
#include "ui/panel_controls.h"
#include "ui/run_report.h"

namespace {

// Where the spin controls stand in the column, and their width (the rest of the column).
constexpr int kSpinOffset = 96;
// A height of -1 lets each spin control take its own height.
const wxSize kSpinSize(120, -1);
// More characters than the art of the largest picture has.
constexpr double kWidestCharCount = 999999999;
constexpr int kCountWidth = 216;

} // namespace

SizeGroup::SizeGroup(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "SizeGroup")
{
    // The controls come first, the panel is fitted around them, and then handlers are bound and
    // the enabling is matched to the start ticks.
    CreateControls();
    FitToControls(this);
    BindChanges();
    EnableNumbers();
}

void SizeGroup::CreateControls()
{
    const wxPoint at = wxDefaultPosition;
    const wxSize size = wxDefaultSize;
    ColumnPlacer column(0, 0);
    auto* heading = new wxStaticText(this, wxID_ANY, _("Size in characters"), at, size, 0, "ID_STATICTEXTSIZE");
    SetLabelFont(heading, HeadingFont());
    column.Place(heading, 2);

    const struct {
        // These are references, so the loop below assigns the new controls straight into
        // m_columnsOn, m_columns, m_rowsOn and m_rows.
        wxCheckBox*& box;
        wxSpinCtrl*& spin;
        const char* boxName;
        const char* spinName;
        wxString label;
        SettingRange range;
        int start;
    } rows[] = {
        {m_columnsOn, m_columns, "ID_CHECKBOXCOLUMNS", "ID_SPINCTRLCOLUMNS", _("Columns"), kColumnsRange,
         kColumnsStart},
        {m_rowsOn, m_rows, "ID_CHECKBOXROWS", "ID_SPINCTRLROWS", _("Rows"), kRowsRange, kRowsStart},
    };
    for (const auto& row : rows) {
        row.box = new wxCheckBox(this, wxID_ANY, row.label, at, size, 0, wxDefaultValidator, row.boxName);
        row.spin = new wxSpinCtrl(this, wxID_ANY, wxString::Format("%i", row.start), at, kSpinSize,
                                  wxSP_ARROW_KEYS, row.range.minimum, row.range.maximum, row.start, row.spinName);
        // The spin control is the higher of the two: the check box is centred on it.
        column.Place(row.spin, 2);
        // The spin control is placed at the column's left edge first and then shifted right by
        // kSpinOffset, leaving room for the check box's label on the left.
        row.spin->Move(row.spin->GetPosition().x + kSpinOffset, row.spin->GetPosition().y);
        column.CentreBeside(row.box, row.spin, 0);
    }
    m_columnsOn->SetToolTip(_("Scale the picture so that every line has this many characters"));
    m_rowsOn->SetToolTip(_("Scale the picture so that the art has this many lines"));

    // As wide as the count of the largest art takes, so that no count runs past the panel.
    m_characters = new wxStaticText(this, wxID_ANY, wxEmptyString, at, wxSize(kCountWidth, -1),
                                    wxST_NO_AUTORESIZE, "ID_STATICTEXTCHARACTERS");
    // Measures the count text for kWidestCharCount; the label keeps at least kCountWidth and grows
    // to that text if it is wider.
    const wxSize widest = m_characters->GetTextExtent(CharactersWithMarksText(kWidestCharCount));
    m_characters->SetSize(wxSize(std::max(kCountWidth, widest.x), widest.y));
    column.Place(m_characters, 0);
}

void SizeGroup::BindChanges()
{
    // Unlike the settings panel's handlers, these do not call Skip, so the command event is not
    // passed on to parent windows.
    for (wxCheckBox* box : {m_columnsOn, m_rowsOn})
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Changed(SettingChange::Made); });
    for (wxSpinCtrl* spin : {m_columns, m_rows}) {
        spin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { Changed(SettingChange::Moving); });
        spin->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(SettingChange::Moving); });
    }
}

void SizeGroup::Changed(SettingChange change)
{
    EnableNumbers();
    if (onChanged)
        onChanged(change);
}

void SizeGroup::EnableNumbers()
{
    m_columns->Enable(m_columnsOn->GetValue());
    m_rows->Enable(m_rowsOn->GetValue());
}

void SizeGroup::ReadState(PanelState& state) const
{
    state.columnsOn = m_columnsOn->GetValue();
    state.columns = m_columns->GetValue();
    state.rowsOn = m_rowsOn->GetValue();
    state.rows = m_rows->GetValue();
}

// Values are set from code without going through Changed, so nothing is reported; EnableNumbers
// then matches the spin controls to the boxes.
void SizeGroup::ApplyState(const PanelState& state)
{
    m_columnsOn->SetValue(state.columnsOn);
    m_columns->SetValue(state.columns);
    m_rowsOn->SetValue(state.rowsOn);
    m_rows->SetValue(state.rows);
    EnableNumbers();
}

void SizeGroup::ShowCharacters(const wxString& text)
{
    m_characters->SetLabel(text);
}

// Lets the frame tick a box from code; unlike ApplyState, this re-enables the count and reports
// the change as Made.
void SizeGroup::TickColumns(bool ticked)
{
    m_columnsOn->SetValue(ticked);
    Changed(SettingChange::Made);
}

void SizeGroup::TickRows(bool ticked)
{
    m_rowsOn->SetValue(ticked);
    Changed(SettingChange::Made);
}

// Sets the count from code and reports Moving, the same as an edit in the spin control.
void SizeGroup::EnterColumns(int columns)
{
    m_columns->SetValue(columns);
    Changed(SettingChange::Moving);
}

void SizeGroup::EnterRows(int rows)
{
    m_rows->SetValue(rows);
    Changed(SettingChange::Moving);
}
