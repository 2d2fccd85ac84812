// The web view alone loading a document, for bench/window_response.sh: the part of the
// window's time to its art that is the preview's own. Opens a window with nothing but a
// web view, hands it the document once the window is up, and prints the seconds until
// the view has loaded it, then ends.
// Usage: webview_load DOCUMENT
#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

namespace {

class LoadApp : public wxApp {
public:
    bool OnInit() override
    {
        if (argc < 2) {
            std::fprintf(stderr, "usage: webview_load DOCUMENT\n");
            return false;
        }
        m_url = wxFileName::FileNameToURL(wxFileName(argv[1]));
        auto* frame = new wxFrame(nullptr, wxID_ANY, "webview_load", wxDefaultPosition, wxSize(1000, 700));
        wxWebView* view = wxWebView::New(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        view->Bind(wxEVT_WEBVIEW_LOADED, [this, frame](wxWebViewEvent& event) {
            if (m_done || event.GetURL() != m_url) {
                std::fprintf(stderr, "webview_load: loaded %s\n", static_cast<const char*>(event.GetURL().utf8_str()));
                return;
            }
            m_done = true;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
            std::printf("%.3f\n", seconds);
            std::fflush(stdout);
            frame->Close(true);
            ExitMainLoop();
        });
        CallAfter([this, view] {
            m_start = std::chrono::steady_clock::now();
            view->LoadURL(m_url);
        });
        return true;
    }

private:
    wxString m_url;
    std::chrono::steady_clock::time_point m_start;
    bool m_done = false;
};

} // namespace

wxIMPLEMENT_APP(LoadApp);
