/*
 * Runs scripts in a WebKit view without waiting for them. Each Run gives the view a Call that
 * holds its own reference to the shared cancellable and to the answer. Answered takes ownership of
 * that Call and hands the text to the answer unless the shared cancellable was cancelled, which
 * the destructor does for every call still on its way.
 */
#include "output/page_script.h"

#include <utility>

#include <webkit2/webkit2.h>

struct PageScripts::Call {
    GCancellable* cancellable;
    std::function<void(const std::string& value)> answer;
};

namespace {

void Answered(GObject* source, GAsyncResult* result, gpointer data)
{
    // Owned here, so the Call is freed on every return path.
    std::unique_ptr<PageScripts::Call> call(static_cast<PageScripts::Call*>(data));
    // Read before the unref; the Call's own reference keeps the cancellable alive even after
    // PageScripts is gone.
    const bool cancelled = g_cancellable_is_cancelled(call->cancellable);
    g_object_unref(call->cancellable);
    // Cancelled: the view may be gone, and nothing is asked of it.
    if (cancelled)
        return;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        g_clear_error(&error);
        return;
    }
    gchar* text = jsc_value_to_string(value);
    // A null string from the conversion is answered as an empty one.
    const std::string answer = text ? text : "";
    g_free(text);
    g_object_unref(value);
    if (call->answer)
        call->answer(answer);
}

} // namespace

PageScripts::PageScripts(void* webView) : m_webView(webView), m_cancellable(g_cancellable_new()) {}

PageScripts::~PageScripts()
{
    g_cancellable_cancel(static_cast<GCancellable*>(m_cancellable));
    // The calls still on their way keep their own references, so this does not free the
    // cancellable under them.
    g_object_unref(m_cancellable);
}

void PageScripts::Run(const std::string& script, std::function<void(const std::string& value)> answer)
{
    // Without a view nothing runs, and the answer is never called.
    if (!m_webView)
        return;
    auto* cancellable = static_cast<GCancellable*>(m_cancellable);
    // The extra reference is released in Answered.
    auto* call = new Call{static_cast<GCancellable*>(g_object_ref(cancellable)), std::move(answer)};
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(m_webView), script.c_str(), -1, nullptr, nullptr,
                                        cancellable, Answered, call);
}
