// The preview's zoom as the user chooses it: fitted to the pane (the start, and after View →
// Fit to Pane), where each document shown and each change of the pane's size fit the whole
// art again; or a zoom of their own (the zoom keys, Actual Size), kept for the documents that
// follow. What it is, or that a document is being laid out, is told as a short text.
#pragma once

#include <functional>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

class KrevoWebControl;

// Made shared: a fit queued after a change of size is dropped once this object is gone,
// which a window being destroyed may do before its preview is.
class PreviewZoomControl : public std::enable_shared_from_this<PreviewZoomControl> {
public:
    // `show` is told the zoom's text each time it changes.
    PreviewZoomControl(KrevoWebControl& preview, std::function<void(const wxString& text)> show);

    // Fits the art shown now, and every document after it.
    void Fit();
    // wxID_ZOOM_IN, wxID_ZOOM_OUT or wxID_ZOOM_100: a step from the zoom shown, or the page's
    // own size, kept from now on.
    void Command(int command);
    bool Fitting() const { return m_fitting; }

    // The preview was handed a document, which it lays out now.
    void DocumentTaken();
    // The document handed over last has loaded.
    void DocumentLoaded();
    // The pane changed its size.
    void PaneResized();
    // The preview's answer to MeasureContent: the art's page is `width` x `height` CSS pixels,
    // the view `view` pixels.
    void ContentMeasured(double width, double height, const wxSize& view);

    // "Fit: 23%", "Zoom: 110%", or while a document is laid out "Laying out the art..."; nothing
    // before the first document.
    wxString Text() const;

private:
    void FitNow();
    void Show();

    KrevoWebControl& m_preview;
    std::function<void(const wxString& text)> m_show;
    bool m_fitting = true;
    bool m_hasDocument = false; // nothing to zoom before the first
    bool m_layingOut = false;
    bool m_resizeQueued = false;
    int m_refits = 0;
    double m_lastShown = 0; // the page's size on the screen at the last measure, in views
};
