// What the settings panel's controls share: the headings' font, labels that grow to fit a
// new font, and sliders high enough for the theme to draw them.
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
