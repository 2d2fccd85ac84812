// The Size group of the settings panel's second column: the art's size in characters,
// "Columns" and "Rows", each off unless ticked (a number waits in its spin control), and
// the characters that the last run with the panel's settings made, marks included.
#pragma once

#include <functional>

#include <wx/panel.h>

#include "ui/panel_state.h"
#include "ui/setting_change.h"

class wxCheckBox;
class wxSpinCtrl;
class wxStaticText;

class SizeGroup : public wxPanel {
public:
    // Makes the group in `parent`, as large as its controls.
    explicit SizeGroup(wxWindow* parent);

    // The group's part of the state.
    void ReadState(PanelState& state) const;
    // Puts `state` on the controls; no change is reported.
    void ApplyState(const PanelState& state);

    // The count of the characters the last run made, or nothing (empty).
    void ShowCharacters(const wxString& text);

    // What a user does with the controls, each reported as a change: Columns or Rows
    // ticked or not, a number entered (spun or typed).
    void TickColumns(bool ticked);
    void TickRows(bool ticked);
    void EnterColumns(int columns);
    void EnterRows(int rows);

    std::function<void(SettingChange change)> onChanged;

private:
    void CreateControls();
    void BindChanges();
    // Each number on only while its box is ticked.
    void EnableNumbers();
    void Changed(SettingChange change);

    wxCheckBox* m_columnsOn = nullptr;
    wxSpinCtrl* m_columns = nullptr;
    wxCheckBox* m_rowsOn = nullptr;
    wxSpinCtrl* m_rows = nullptr;
    wxStaticText* m_characters = nullptr;
};
