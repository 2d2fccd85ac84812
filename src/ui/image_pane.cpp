#include "ui/image_pane.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statbmp.h>

#include "ui/picture_drop.h"
#include "ui/view_fit.h"

ImagePane::ImagePane(wxWindow* parent, FormControls& names)
    : wxPanel(parent, FormControls::ID_PANELIMAGE, wxPoint(119, 100), wxDefaultSize,
              wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "ID_PANELIMAGE")
{
    names.PanelImage = this;
    SetBackgroundColour(wxColour(255, 255, 255));
    names.StaticBitmapView = m_view =
        new wxStaticBitmap(this, FormControls::ID_STATICBITMAPVIEW, wxNullBitmap, wxPoint(0, 0), wxSize(57, 49),
                           wxFULL_REPAINT_ON_RESIZE, "ID_STATICBITMAPVIEW");
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        Fit(false);
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        if (m_reading.IsOk() || m_hint.empty())
            return;
        // The hint, centred, in the grey of disabled text.
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        const wxSize pane = GetClientSize();
        const wxSize text = dc.GetMultiLineTextExtent(m_hint);
        dc.DrawLabel(m_hint, wxRect(0, (pane.y - text.y) / 2, pane.x, text.y), wxALIGN_CENTRE_HORIZONTAL);
    });
}

void ImagePane::SetHint(const wxString& hint)
{
    m_hint = hint;
    Refresh();
}

void ImagePane::ShowReading(const wxImage& reading)
{
    m_reading = reading;
    Fit(true);
    Refresh();
}

void ImagePane::Fit(bool always)
{
    const wxSize pane = GetClientSize();
    if (!always && pane == m_fittedFor)
        return;
    m_fittedFor = pane;
    if (!m_reading.IsOk()) {
        if (m_view->GetBitmap().IsOk())
            m_view->SetBitmap(wxNullBitmap);
        return;
    }
    const wxImage fitted = FitToPane(m_reading, pane);
    m_view->SetBitmap(wxBitmap(fitted));
    m_view->SetSize(wxRect(CentredViewPosition(fitted.GetSize(), pane), fitted.GetSize()));
}

void ImagePane::OpenDroppedFilesWith(const std::function<void(const wxString& path)>& open)
{
    SetDropTarget(new PictureDropTarget(open));
    m_view->SetDropTarget(new PictureDropTarget(open));
}
