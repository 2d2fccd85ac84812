// The art bar, a pane below the preview: the Paste into group (where the art is pasted,
// which groups its lines into boxes that fit there, and a number of characters for
// Custom), Dark background for the preview, the box that Copy takes, Copy and Save As, the
// art's description (for the page, the picture and, when asked, the copied text), and the
// offer of the widest art that fits when a line does not. Its groups wrap onto more
// lines when the bar is narrow; it asks for the height they need.
#pragma once

#include <functional>
#include <string>

#include <wx/panel.h>

#include "ui/kept_art.h"
#include "ui/panel_state.h"
#include "ui/setting_change.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

class ArtBar : public wxPanel {
public:
    explicit ArtBar(wxWindow* parent);

    // The bar's part of the state: the target, the custom count and the dark background.
    void ReadState(PanelState& state) const;
    // Puts `state` on the controls; no change is reported.
    void ApplyState(const PanelState& state);

    // The art kept: its boxes to choose from (the whole art chosen), Copy and Save As on
    // when it is `ready` (made, and no run going on), and the offer of its fitting columns.
    void ShowArt(const KeptArt& art, bool ready);
    // The box chosen for Copy: 0 for the whole art.
    long ChosenBox() const;
    bool DarkBackground() const;
    // The description typed for the art (UTF-8), and putting one there (empty for a new
    // picture: a description is the picture's own).
    std::string Description() const;
    void SetDescription(const wxString& description);
    // The preview's zoom, or that it lays out the art.
    void ShowZoom(const wxString& text);
    // The choice of a place greyed while the lines are split another way.
    void AllowTargets(bool allowed);

    // Lays the groups out at the bar's width and tells the height they need.
    void LayOut();

    // What a user does with the controls, each told as its own control tells it.
    void ChooseTarget(int index);
    void EnterCustomCharacters(long characters);
    void TickDark(bool ticked);
    void ChooseBox(long box);
    void ClickCopy();
    void ClickSaveAs();
    void ClickFittingColumns();

    std::function<void()> onTargetChosen;
    std::function<void(SettingChange change)> onChanged; // the custom count
    std::function<void()> onDarkChanged;
    std::function<void()> onCopy;
    std::function<void()> onSaveAs;
    std::function<void()> onUseFittingColumns;
    // The bar's groups need `size` at the bar's width (the height of their lines).
    std::function<void(const wxSize& size)> onSizeNeeded;

private:
    void CreateControls();
    void BindActions();
    // The custom count shown and on only for Custom.
    void ShowCustom();
    void ShowBoxCount();
    static void Call(const std::function<void()>& call);

    wxChoice* m_target = nullptr;
    wxSpinCtrl* m_custom = nullptr;
    wxStaticText* m_customUnit = nullptr;
    wxCheckBox* m_dark = nullptr;
    wxStaticText* m_boxLabel = nullptr;
    wxSpinCtrl* m_box = nullptr;
    wxStaticText* m_boxCount = nullptr;
    wxButton* m_copy = nullptr;
    wxStaticText* m_zoom = nullptr;
    wxButton* m_save = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxStaticText* m_advice = nullptr;
    wxButton* m_fit = nullptr;
    size_t m_boxes = 0;
};
