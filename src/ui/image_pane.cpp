/*
 * Shows the picture's reading fitted and centred in a white panel, through a static bitmap child,
 * and lets the user crop, turn and mirror the picture's frame. Mouse events from both the panel
 * and the view are turned into view coordinates and drive a CropDrag kept in m_drag; while it
 * lasts, m_dragged is drawn in place of the stored crop. A release that gives a new non-empty
 * crop, like the menu commands, goes through ChangeFrame, which stores the frame, redraws and
 * calls onFrameChanged; SetFrame stores and redraws without calling it. Fit rescales m_reading
 * only when the client size changed or when forced, and ShowView redraws from m_fitted.
 */
#include "ui/image_pane.h"

#include <wx/bitmap.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statbmp.h>

#include "ui/crop_overlay.h"
#include "ui/picture_drop.h"
#include "ui/picture_framing.h"
#include "ui/view_fit.h"

namespace {

// The commands of the pane's context menu.
enum { kTurnLeft = 1, kTurnRight, kMirror, kClearCrop };

} // namespace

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
        // Refits only when the client size differs from m_fittedFor, so repeated size events with
        // the same size cost nothing.
        Fit(false);
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        // The hint is painted only while no reading is shown and a hint is set; the paint DC is
        // still created so the paint event is handled.
        if (m_reading.IsOk() || m_hint.empty())
            return;
        // The hint, centred, in the grey of disabled text.
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        const wxSize pane = GetClientSize();
        const wxSize text = dc.GetMultiLineTextExtent(m_hint);
        // The label box is as high as the text and starts at (pane.y - text.y) / 2: a pane 300
        // high with text 40 high puts it at y 130.
        dc.DrawLabel(m_hint, wxRect(0, (pane.y - text.y) / 2, pane.x, text.y), wxALIGN_CENTRE_HORIZONTAL);
    });
    BindCropping(this);
    // Both windows get the same handlers, so a drag works whether the press lands on the view or
    // on the white margin.
    BindCropping(m_view);
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        if (!m_reading.IsOk())
            return;
        wxMenu menu;
        menu.Append(kTurnLeft, _("Turn Left"));
        menu.Append(kTurnRight, _("Turn Right"));
        menu.Append(kMirror, _("Mirror"));
        // Clear Crop is greyed while the frame has no crop.
        menu.Append(kClearCrop, _("Clear Crop"))->Enable(!m_frame.crop.IsEmpty());
        switch (GetPopupMenuSelectionFromUser(menu)) {
        case kTurnLeft:
            Turn(-1);
            break;
        case kTurnRight:
            Turn(1);
            break;
        case kMirror:
            Mirror();
            break;
        case kClearCrop:
            ClearCrop();
            break;
        default:
            break;
        }
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Only a bare Esc with a crop set is consumed; any other key goes on to other handlers.
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE && !m_frame.crop.IsEmpty())
            ClearCrop();
        else
            event.Skip();
    });
}

void ImagePane::BindCropping(wxWindow* window)
{
    // The pane's and the view's positions both count from the view's top left corner.
    const auto onView = [this, window](const wxMouseEvent& event) {
        // Goes through screen coordinates: with the view at panel (50, 20), a press at panel (60,
        // 30) gives (10, 10).
        return window->ClientToScreen(event.GetPosition()) - m_view->ClientToScreen(wxPoint(0, 0));
    };
    window->Bind(wxEVT_LEFT_DOWN, [this, onView](wxMouseEvent& event) {
        // Takes the focus so that a later Esc reaches this pane's key handler.
        SetFocus();
        OnPress(onView(event));
    });
    window->Bind(wxEVT_MOTION, [this, onView](wxMouseEvent& event) {
        event.Skip();
        OnDrag(onView(event));
    });
    window->Bind(wxEVT_LEFT_UP, [this, onView](wxMouseEvent& event) {
        event.Skip();
        OnRelease(onView(event));
    });
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_drag.reset();
        ShowView();
    });
}

void ImagePane::OnPress(const wxPoint& at)
{
    // A press outside the fitted image starts no drag.
    if (!m_fitted.IsOk() || !wxRect(m_fitted.GetSize()).Contains(at))
        return;
    m_drag.emplace(ShownCrop(), at, m_fitted.GetSize());
    // Seeds m_dragged with the crop already shown, so OnDrag redraws only after the rectangle
    // really changes.
    m_dragged = ShownCrop();
    if (!HasCapture())
        CaptureMouse();
}

void ImagePane::OnDrag(const wxPoint& at)
{
    if (!m_drag) {
        // With no drag going on, motion only sets the cursor for the handle or area under the
        // pointer.
        if (m_fitted.IsOk())
            m_view->SetCursor(wxCursor(CropCursorAt(ShownCrop(), at)));
        return;
    }
    // A movement still counted as a click keeps the existing crop on the view.
    const wxRect rect = m_drag->IsClick(at) ? ShownCrop() : m_drag->At(at);
    if (rect == m_dragged)
        return;
    m_dragged = rect;
    ShowView();
}

void ImagePane::OnRelease(const wxPoint& at)
{
    if (!m_drag)
        return;
    if (HasCapture())
        ReleaseMouse();
    const bool click = m_drag->IsClick(at);
    const wxRect rect = m_drag->At(at);
    m_drag.reset();
    PictureFrame frame = m_frame;
    if (!click && !rect.IsEmpty())
        frame.crop = CropFromView(rect, m_frame, m_picture, m_fitted.GetSize());
    // A click, an empty rectangle or an unchanged frame only redraws, and onFrameChanged is not
    // called.
    if (frame.crop.IsEmpty() || frame == m_frame) {
        ShowView();
        return;
    }
    ChangeFrame(frame);
}

void ImagePane::NewPicture(const wxSize& size)
{
    m_picture = size;
    // Resets the frame and drops any drag, but redraws nothing.
    m_frame = PictureFrame();
    m_drag.reset();
}

void ImagePane::SetFrame(const PictureFrame& frame)
{
    m_frame = frame;
    ShowView();
}

void ImagePane::ChangeFrame(const PictureFrame& frame)
{
    m_frame = frame;
    ShowView();
    if (onFrameChanged)
        onFrameChanged();
}

void ImagePane::Turn(int quarterTurns)
{
    ChangeFrame(TurnedClockwise(m_frame, quarterTurns));
}

void ImagePane::Mirror()
{
    PictureFrame frame = m_frame;
    frame.mirror = !frame.mirror;
    ChangeFrame(frame);
}

void ImagePane::ClearCrop()
{
    if (m_frame.crop.IsEmpty())
        return;
    PictureFrame frame = m_frame;
    frame.crop = wxRect();
    ChangeFrame(frame);
}

wxRect ImagePane::ShownCrop() const
{
    return m_fitted.IsOk() ? CropOnView(m_frame, m_picture, m_fitted.GetSize()) : wxRect();
}

void ImagePane::ShowView()
{
    if (!m_fitted.IsOk())
        return;
    // During a drag the rectangle being dragged is shown, not the stored crop.
    const wxRect crop = m_drag ? m_dragged : ShownCrop();
    m_view->SetBitmap(wxBitmap(WithCropShown(m_fitted, crop)));
}

void ImagePane::SetHint(const wxString& hint)
{
    m_hint = hint;
    Refresh();
}

void ImagePane::ShowReading(const wxImage& reading)
{
    m_reading = reading;
    // Forced, because the reading changed even when the pane's size did not.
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
        // An image that is not ok empties the view, and the Refresh in ShowReading then paints the
        // hint.
        m_fitted = wxImage();
        if (m_view->GetBitmap().IsOk())
            m_view->SetBitmap(wxNullBitmap);
        return;
    }
    m_fitted = FitToPane(m_reading, pane);
    // The bitmap is set first, then the view is sized to the fitted image and placed at the
    // centred position.
    ShowView();
    m_view->SetSize(wxRect(CentredViewPosition(m_fitted.GetSize(), pane), m_fitted.GetSize()));
}

void ImagePane::OpenDroppedFilesWith(const std::function<void(const wxString& path)>& open)
{
    // Each window gets its own drop target; both hand paths to the same open.
    SetDropTarget(new PictureDropTarget(open));
    m_view->SetDropTarget(new PictureDropTarget(open));
}
