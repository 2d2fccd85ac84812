// Running a script in the page of a WebKitGTK view without waiting for it: the answer comes
// back later on the GUI thread, and a call still on its way when its owner goes is
// cancelled, so the answer never reaches a view or an object that is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>

class PageScripts {
public:
    // `webView` is the view's WebKitWebView (wxWebView::GetNativeBackend()).
    explicit PageScripts(void* webView);
    // Cancels the calls still on their way: their answers are dropped.
    ~PageScripts();
    PageScripts(const PageScripts&) = delete;
    PageScripts& operator=(const PageScripts&) = delete;

    // Runs `script`; `answer` gets its value as text, unless the script fails or is cancelled.
    void Run(const std::string& script, std::function<void(const std::string& value)> answer);

    // One call on its way (public for the library's callback).
    struct Call;

private:
    void* m_webView;
    void* m_cancellable; // GCancellable
};
