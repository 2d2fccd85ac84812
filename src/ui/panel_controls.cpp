/*
 * Helpers that the settings panel's code calls while laying out its controls by hand: a heading
 * font, sizes that grow but never shrink, and absolute positions down a column.
 */
#include "ui/panel_controls.h"

#include <algorithm>

#include <wx/stattext.h>
#include <wx/window.h>

wxFont HeadingFont()
{
    return wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                  wxFONTENCODING_DEFAULT);
}

void SetLabelFont(wxStaticText* label, const wxFont& font)
{
    label->SetFont(font);
    const wxSize text = label->GetTextExtent(label->GetLabel());
    const wxSize size = label->GetSize();
    // Each side only grows, so a label already wider than its text keeps its width.
    if (size.x < text.x || size.y < text.y)
        label->SetSize(wxSize(std::max(size.x, text.x), std::max(size.y, text.y)));
}

void EnsureDrawableHeight(wxWindow* control)
{
    const int needed = control->GetBestSize().y;
    const wxSize size = control->GetSize();
    if (size.y < needed)
        control->SetSize(wxSize(size.x, needed));
}

void ColumnPlacer::Place(wxWindow* control, int gap)
{
    control->Move(m_left, m_y);
    m_y += control->GetSize().y + gap;
}

void ColumnPlacer::PlaceBeside(wxWindow* control, const wxWindow* beside, int offset) const
{
    control->Move(m_left + offset, beside->GetPosition().y);
}

void ColumnPlacer::CentreBeside(wxWindow* control, const wxWindow* beside, int offset) const
{
    const wxRect rect = beside->GetRect();
    // For example, a `beside` at top 40 that is 30 high, with a 20-high control, puts the
    // control's top at 45.
    control->Move(m_left + offset, rect.GetTop() + (rect.GetHeight() - control->GetSize().y) / 2);
}

void FitToControls(wxWindow* panel)
{
    wxRect content;
    for (const wxWindow* control : panel->GetChildren())
        content.Union(control->GetRect());
    // GetRight and GetBottom give the last pixel inside the rectangle, hence the added 1.
    panel->SetSize(wxSize(content.GetRight() + 1, content.GetBottom() + 1));
}
