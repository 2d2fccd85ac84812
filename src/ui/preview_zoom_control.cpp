#include "ui/preview_zoom_control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <wx/intl.h>

#include "output/web_control.h"
#include "ui/preview_zoom.h"
#include "ui/preview_zoom_keys.h"

namespace {
// Measures of one page after the first that change its zoom, at the most.
constexpr int kMostRefits = 6;
} // namespace

PreviewZoomControl::PreviewZoomControl(KrevoWebControl& preview, std::function<void(const wxString& text)> show)
    : m_preview(preview), m_show(std::move(show))
{
}

void PreviewZoomControl::Fit()
{
    m_fitting = true;
    FitNow();
}

void PreviewZoomControl::Command(int command)
{
    m_fitting = false;
    m_preview.SetZoom(ZoomAfterCommand(command, m_preview.GetZoom()));
    Show();
}

void PreviewZoomControl::DocumentTaken()
{
    m_hasDocument = true;
    m_layingOut = true;
    Show();
}

void PreviewZoomControl::DocumentLoaded()
{
    m_layingOut = false;
    if (m_fitting)
        FitNow();
    else
        Show();
}

void PreviewZoomControl::PaneResized()
{
    if (!m_fitting || m_resizeQueued)
        return;
    // Once the sizes of this layout have settled.
    m_resizeQueued = true;
    m_preview.CallAfter([self = std::weak_ptr<PreviewZoomControl>(shared_from_this())] {
        const std::shared_ptr<PreviewZoomControl> zoom = self.lock();
        if (!zoom)
            return;
        zoom->m_resizeQueued = false;
        if (zoom->m_fitting)
            zoom->FitNow();
    });
}

void PreviewZoomControl::FitNow()
{
    m_refits = 0;
    // Fitted once the page's size is known.
    m_preview.MeasureContent();
    Show();
}

void PreviewZoomControl::ContentMeasured(double width, double height, const wxSize& view)
{
    if (!m_fitting)
        return;
    // Text is laid out in whole pixels, so that a page zoomed out does not shrink in step
    // with its zoom (a character is never narrower than a pixel): the page is measured again
    // at each new zoom, for as long as that still makes it smaller on the screen.
    const double shown = std::max(width * m_preview.GetZoom() / view.x, height * m_preview.GetZoom() / view.y);
    const bool shrank = m_refits == 0 || shown < m_lastShown - 0.01;
    m_lastShown = shown;
    const double zoom = FitZoom(width, height, view.x, view.y);
    if (shrank && std::fabs(zoom - m_preview.GetZoom()) > 0.001) {
        m_preview.SetZoom(zoom);
        if (++m_refits < kMostRefits)
            m_preview.MeasureContent();
    }
    Show();
}

wxString PreviewZoomControl::Text() const
{
    if (!m_hasDocument)
        return wxString();
    if (m_layingOut)
        return _("Laying out the art...");
    const int percent = static_cast<int>(std::lround(m_preview.GetZoom() * 100));
    return m_fitting ? wxString::Format(_("Fit: %i%%"), percent) : wxString::Format(_("Zoom: %i%%"), percent);
}

void PreviewZoomControl::Show()
{
    if (m_show)
        m_show(Text());
}
