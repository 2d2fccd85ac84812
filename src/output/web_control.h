// The preview pane's browser control: a small layer over wxWebView that offers the
// operations the program uses (plug-in directory, engine start, construction, open-location,
// zoom).
#pragma once

#include <functional>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

class PageScripts;
class wxWebView;
class wxWebViewEvent;

class KrevoWebControl : public wxPanel {
public:
    // Accepts a plug-in directory; this view has no plug-ins, so it is ignored.
    static bool AddPluginDirectory(const wxString& path);
    // Keeps the runtime path and checks that the web view backend can be used.
    // Returns true when the engine runs (also when it already ran).
    static bool InitializeEngine(const wxString& path);
    static bool IsEngineRunning();
    static wxString GetRuntimePath();
    // For tests: while `available` is false the engine counts as stopped and cannot be
    // started, as on a machine without a usable web view backend.
    static void SetBackendAvailableForTesting(bool available);

    KrevoWebControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~KrevoWebControl() override;

    // Starts loading the local document at `location` in place of what is shown. The
    // document is read at once, so the caller may remove the file as soon as this returns.
    // Returns false when the engine is not running or the file cannot be read.
    bool OpenLocation(const wxString& location, unsigned int loadFlags = 0,
                      const void* postData = nullptr);
    // Starts loading the document file at `path` in place of what is shown, taking the
    // file itself (moved, not copied): it is the control's from then on, also when this
    // returns false. Returns false when the engine is not running or the file cannot be
    // taken.
    bool TakeDocument(const wxString& path);

    // The view only ever shows the documents handed to it: any other page it is asked to go
    // to (a file dropped on it, a link) is refused, and a local file it was asked to show
    // is handed to this instead.
    std::function<void(const wxString& path)> onFileAsked;
    // A document handed over begins to load, and the last one handed over has loaded (see
    // IsLoaded).
    std::function<void()> onLoadStarted;
    std::function<void()> onLoaded;

    // Shows `text` as a page of its own until the first document is handed over.
    void ShowHint(const wxString& text);

    // The underlying view, or null when the engine did not start.
    wxWebView* GetWebView() const { return m_view; }
    // Number of documents handed to the view so far.
    unsigned long GetLoadCount() const { return m_loadCount; }
    // True once the last document handed to the view has finished loading.
    bool IsLoaded() const { return m_loaded; }
    // Text of the page shown (empty when nothing is shown).
    wxString GetPageText() const;
    // Asks for the extent of the page's content in CSS pixels, its margins included
    // (unchanged by the zoom), and the view's size; the view answers later, through onContentMeasured, without
    // holding up the window. Nothing is asked while no document has loaded.
    void MeasureContent();
    // The page's size, and the view's in pixels.
    std::function<void(double width, double height, const wxSize& view)> onContentMeasured;

    // The zoom of the page shown, 1 for its own size. It stays for the documents shown
    // later. Without a view (the engine did not start) it is kept and acts on nothing.
    void SetZoom(double zoom);
    double GetZoom() const;

private:
    void OnLoaded(wxWebViewEvent& event);
    void OnNavigating(wxWebViewEvent& event);
    // Shows `copy`, a file in the private directory, in place of what is shown.
    void LoadCopy(const wxString& copy);
    wxString NextCopyPath();
    void RemoveOldCopies();

    wxWebView* m_view = nullptr;
    std::unique_ptr<PageScripts> m_scripts;
    wxString m_copyDir;        // private directory holding the document being shown
    wxString m_currentCopy;
    wxString m_previousCopy;
    unsigned long m_loadCount = 0;
    unsigned long m_copySerial = 0;
    bool m_loaded = false;
    double m_zoom = 1;
};
