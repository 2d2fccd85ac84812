#include "output/web_control.h"

#include <cstdlib>
#include <vector>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "output/page_script.h"

namespace {
bool engineRunning = false;
bool backendBlocked = false;
wxString runtimePath;

bool ReadWholeFile(const wxString& path, std::vector<char>& bytes)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return bytes.empty() || file.Read(bytes.data(), bytes.size()) == bytes.size();
}

bool WriteWholeFile(const wxString& path, const std::vector<char>& bytes)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    const bool ok = bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size();
    return file.Close() && ok;
}

// A directory only this user can read, for the copies of the documents shown.
wxString MakePrivateDirectory()
{
    wxString pattern = wxFileName::GetTempDir() + wxFILE_SEP_PATH + "KrevoImg-view-XXXXXX";
    std::vector<char> buffer(pattern.utf8_str().length() + 1);
    memcpy(buffer.data(), pattern.utf8_str().data(), buffer.size());
    if (!mkdtemp(buffer.data()))
        return wxString();
    return wxString::FromUTF8(buffer.data());
}
} // namespace

bool KrevoWebControl::AddPluginDirectory(const wxString& path)
{
    (void)path;
    return true;
}

bool KrevoWebControl::InitializeEngine(const wxString& path)
{
    runtimePath = path;
    if (!engineRunning && !backendBlocked)
        engineRunning = wxWebView::IsBackendAvailable(wxWebViewBackendDefault);
    return engineRunning;
}

void KrevoWebControl::SetBackendAvailableForTesting(bool available)
{
    backendBlocked = !available;
    if (backendBlocked)
        engineRunning = false;
}

bool KrevoWebControl::IsEngineRunning()
{
    return engineRunning;
}

wxString KrevoWebControl::GetRuntimePath()
{
    return runtimePath;
}

KrevoWebControl::KrevoWebControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    if (!engineRunning)
        InitializeEngine(runtimePath);
    if (!engineRunning)
        return;
    // The page is drawn without the GPU's compositing. With it, WebKit did not draw again
    // the part of a page that a closed dialog had covered where the GPU is emulated (virtual
    // machines, remote and virtual displays): grey rectangles stayed in the preview. A text
    // page gains nothing from it. The user's own choice in the environment is kept.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    m_view = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition, wxDefaultSize,
                            wxWebViewBackendDefault, wxBORDER_NONE);
    if (!m_view)
        return;
    m_scripts = std::make_unique<PageScripts>(m_view->GetNativeBackend());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    m_view->Bind(wxEVT_WEBVIEW_LOADED, &KrevoWebControl::OnLoaded, this);
    m_view->Bind(wxEVT_WEBVIEW_ERROR, &KrevoWebControl::OnLoaded, this);
    m_view->Bind(wxEVT_WEBVIEW_NAVIGATING, &KrevoWebControl::OnNavigating, this);
    // The view goes before this panel when the window is destroyed, and calls queued for the
    // panel may still come meanwhile: from then on they find no view.
    m_view->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_view)
            m_view = nullptr;
        event.Skip();
    });
    // A page that asks for a window of its own gets none.
    m_view->Bind(wxEVT_WEBVIEW_NEWWINDOW, [](wxWebViewEvent&) {});
}

KrevoWebControl::~KrevoWebControl()
{
    // Before the view goes: no answer of its page reaches it or this panel any more.
    m_scripts.reset();
    if (!m_copyDir.empty())
        wxFileName::Rmdir(m_copyDir, wxPATH_RMDIR_RECURSIVE);
}

wxString KrevoWebControl::NextCopyPath()
{
    if (m_copyDir.empty() || !wxDirExists(m_copyDir))
        m_copyDir = MakePrivateDirectory();
    if (m_copyDir.empty())
        return wxString();
    // The view takes the document as XHTML by this ending.
    return wxString::Format("%s%cdocument-%lu.xhtml", m_copyDir, wxFILE_SEP_PATH, ++m_copySerial);
}

void KrevoWebControl::RemoveOldCopies()
{
    if (!m_previousCopy.empty()) {
        wxRemoveFile(m_previousCopy);
        m_previousCopy.clear();
    }
}

bool KrevoWebControl::OpenLocation(const wxString& location, unsigned int loadFlags, const void* postData)
{
    (void)loadFlags;
    (void)postData;
    if (!m_view)
        return false;
    std::vector<char> bytes;
    if (!ReadWholeFile(location, bytes))
        return false;
    const wxString copy = NextCopyPath();
    if (copy.empty() || !WriteWholeFile(copy, bytes))
        return false;
    LoadCopy(copy);
    return true;
}

bool KrevoWebControl::TakeDocument(const wxString& path)
{
    // A failure is told by the result, not by the library's message box.
    wxLogNull quiet;
    const wxString copy = m_view ? NextCopyPath() : wxString();
    // A rename, or a copy where the private directory is on another file system.
    if (copy.empty() || !wxRenameFile(path, copy, false)) {
        wxRemoveFile(path);
        return false;
    }
    LoadCopy(copy);
    return true;
}

void KrevoWebControl::LoadCopy(const wxString& copy)
{
    // The copy on screen stays until the next document has loaded in its place.
    RemoveOldCopies();
    m_previousCopy = m_currentCopy;
    m_currentCopy = copy;
    m_loaded = false;
    ++m_loadCount;
    if (onLoadStarted)
        onLoadStarted();
    m_view->LoadURL(wxFileName::FileNameToURL(wxFileName(copy)));
}

void KrevoWebControl::OnLoaded(wxWebViewEvent& event)
{
    // Only the load of the document handed over last counts (not the blank start page,
    // nor a document that a newer one has replaced).
    if (!m_currentCopy.empty() && event.GetURL() == wxFileName::FileNameToURL(wxFileName(m_currentCopy))) {
        m_loaded = true;
        RemoveOldCopies();
        if (onLoaded)
            CallAfter([this] {
                if (onLoaded && m_loaded)
                    onLoaded();
            });
    }
    event.Skip();
}

void KrevoWebControl::OnNavigating(wxWebViewEvent& event)
{
    const wxString url = event.GetURL();
    if (url == wxWebViewDefaultURLStr)
        return;
    const bool local = url.StartsWith("file:");
    const wxFileName file = local ? wxFileName::URLToFileName(url) : wxFileName();
    // The documents handed over, the last one or one it replaced (the view tells of a
    // load after it was asked for, when a newer one may be on its way).
    if (local && !m_copyDir.empty() && file.GetPath() == m_copyDir)
        return;
    event.Veto();
    if (local && onFileAsked) {
        const wxString path = file.GetFullPath();
        // Told once the view's own handling of the request is over.
        CallAfter([this, path] {
            if (onFileAsked)
                onFileAsked(path);
        });
    }
}

void KrevoWebControl::ShowHint(const wxString& text)
{
    if (!m_view || m_loadCount > 0)
        return;
    wxString escaped = text;
    escaped.Replace("&", "&amp;");
    escaped.Replace("<", "&lt;");
    escaped.Replace("\n", "<br/>");
    m_view->SetPage("<html><body style=\"font-family:sans-serif;font-size:13px;color:#888;text-align:center;margin-top:3em;\">" +
                        escaped + "</body></html>",
                    wxWebViewDefaultURLStr);
}

void KrevoWebControl::SetZoom(double zoom)
{
    m_zoom = zoom;
    if (m_view)
        m_view->SetZoomFactor(static_cast<float>(zoom));
}

double KrevoWebControl::GetZoom() const
{
    return m_view ? m_view->GetZoomFactor() : m_zoom;
}

void KrevoWebControl::MeasureContent()
{
    if (!m_view || !m_loaded || !m_scripts)
        return;
    // The text's own box (a block is as wide as the view, whatever its text), its lines kept
    // whole (they would wrap where the view is narrower), and the page's margin on the far
    // sides as on the near ones. A page with a drawing of the art shows the drawing: the text
    // over it is transparent, there to be selected, and the web view may lay it out wider
    // than the drawing (it gives some marks an advance), so the drawing alone is measured.
    m_scripts->Run("(function(){var b=document.body;if(!b)return '';b.style.whiteSpace='nowrap';"
                   "var g=document.createRange();g.selectNodeContents(b);var e=g.getBoundingClientRect();"
                   "var R=0,B=0;if(!document.images.length){R=e.right;B=e.bottom;}"
                   "for(var i=0;i<document.images.length;++i){var r=document.images[i].getBoundingClientRect();"
                   "R=Math.max(R,r.right);B=Math.max(B,r.bottom);}"
                   "var x=window.scrollX,y=window.scrollY;"
                   "return [R+x+Math.max(0,e.left+x),B+y+Math.max(0,e.top+y)].join(' ');})()",
                   [this](const std::string& value) {
                       const wxString extent = wxString::FromUTF8(value);
                       double width = 0;
                       double height = 0;
                       if (m_view && onContentMeasured && extent.BeforeFirst(' ').ToCDouble(&width) &&
                           extent.AfterFirst(' ').ToCDouble(&height) && width > 0 && height > 0)
                           onContentMeasured(width, height, m_view->GetClientSize());
                   });
}

wxString KrevoWebControl::GetPageText() const
{
    if (!m_view)
        return wxString();
    // wxWebView::GetPageText needs wx's WebKit extension, which Debian installs where
    // the library does not look for it; the page's own script gives the same text.
    wxString text;
    if (!m_view->RunScript("document.body ? document.body.innerText : ''", &text))
        return wxString();
    return text;
}
