// What the settings panel's controls share: the headings' font, labels that grow to fit a
// new font, sliders high enough for the theme to draw them, and the placing of a column's
// controls one below the other.
#pragma once

#include <wx/font.h>

class wxStaticText;
class wxWindow;

wxFont HeadingFont();

// A label made bold after creation keeps the size of its normal-weight text; this sets
// the font and lets the label grow to fit it.
void SetLabelFont(wxStaticText* label, const wxFont& font);

// GTK 3 cannot draw a slider lower than its theme's minimum height (it draws nothing at
// all), so a slider gets at least that height; its width and position stay as laid out.
void EnsureDrawableHeight(wxWindow* control);

// Places controls one below the other from the top of a column.
class ColumnPlacer {
public:
    ColumnPlacer(int left, int top) : m_left(left), m_y(top) {}

    // Puts `control` at the next place and leaves `gap` pixels below it.
    void Place(wxWindow* control, int gap);
    // Puts `control` on the line of `beside`, `offset` pixels right of the column's start.
    void PlaceBeside(wxWindow* control, const wxWindow* beside, int offset) const;
    // The same, with the two controls' middles on one height.
    void CentreBeside(wxWindow* control, const wxWindow* beside, int offset) const;
    // Where the next control goes.
    int NextTop() const { return m_y; }

private:
    int m_left;
    int m_y;
};

// Makes `panel` as large as its children need, from its top left corner.
void FitToControls(wxWindow* panel);
