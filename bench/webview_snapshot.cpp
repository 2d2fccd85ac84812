// The window's document as its web view draws it, for the similarity benchmark: WebKitGTK,
// the engine the window's wxWebView uses, loads each document, and once it has loaded the
// program writes two grey snapshots of the whole page at 1:1 scale and a line of what the
// page measured:
//   - SNAPSHOT: the page as loaded;
//   - SPREAD: the same page with its lines moved apart (a line height of kSpread lines), so
//     (where the preview draws the art as a picture, the text laid over it, shown instead)
//     that the ink of each line can be told from its neighbours'.
// Requests come one a line on standard input, "DOCUMENT<TAB>SNAPSHOT<TAB>SPREAD"; each
// answer is one line on standard output:
//   ok left=X top=Y pitch=P content=H advance=A rows=N uniform=0|1 spread_top=Y' spread_pitch=P'
//      font_size=S color=R,G,B background=R,G,B
// where X, Y is the top-left corner of the first line box, P the distance from one line box
// to the next, H the height of a line's text (its content area), A the advance of the base
// character (the first character of the art) measured on a run of 100 of them, N the lines
// of the art, uniform whether every line stood P from the previous; Y' and P' the top of
// the first line box and the distance between line boxes in the spread page (each line box
// P high, placed around its text as in the page); S the computed font size in pixels. Or
// "error MESSAGE".
// Runs on a display (under Xvfb in bench/similarity.sh); the font set is the process's
// fontconfig (FONTCONFIG_FILE), inherited by the web process.
//   webview_snapshot < requests
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {
constexpr int kSpread = 8;

// Measures the lines of the art: the text nodes of the <font> element (or, where the
// preview draws the art as a picture, of the text laid over it; or of the body), each line
// ended by a <br/>. Returns JSON; the colour of text laid over a drawing (transparent) is
// the page's.
const char kMeasureLines[] = R"JS(
(function () {
  var font = document.getElementsByTagName('font')[0] || document.querySelector('body > span') || document.body;
  var range = document.createRange();
  var line = 0, found = [], first = null;
  for (var n = font.firstChild; n; n = n.nextSibling) {
    if (n.nodeType == 1 && n.tagName.toLowerCase() == 'br') { ++line; continue; }
    if (n.nodeType != 3 || !n.data.replace(/\s/g, '').length) continue;
    if (first === null) first = n.data.replace(/^\s+/, '').charAt(0);
    range.selectNodeContents(n);
    var rects = range.getClientRects(), best = null;
    for (var i = 0; i < rects.length; ++i)
      if (!best || rects[i].width > best.width) best = rects[i];
    if (best) found.push({line: line, left: best.left + window.scrollX, top: best.top + window.scrollY, height: best.height});
  }
  var style = getComputedStyle(font), body = getComputedStyle(document.body);
  return JSON.stringify({lines: found, rows: line, first: first || '.',
    fontSize: parseFloat(style.fontSize), color: style.color == 'rgba(0, 0, 0, 0)' ? body.color : style.color,
    background: body.backgroundColor});
})()
)JS";

struct LineBox {
    int line = 0;
    double left = 0, top = 0, height = 0;
};

struct PageLines {
    std::vector<LineBox> lines;
    int rows = 0;
    std::string first;
    double fontSize = 0;
    std::string color, background;
};

// A tiny reader for the JSON above: numbers and strings by key, in the order written.
double NumberAfter(const std::string& text, const std::string& key, size_t& at)
{
    at = text.find("\"" + key + "\":", at);
    if (at == std::string::npos)
        return NAN;
    at += key.size() + 3;
    return std::strtod(text.c_str() + at, nullptr);
}

std::string StringAfter(const std::string& text, const std::string& key)
{
    size_t at = text.find("\"" + key + "\":\"");
    if (at == std::string::npos)
        return std::string();
    at += key.size() + 4;
    std::string value;
    for (; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size())
            ++at;
        value += text[at];
    }
    return value;
}

PageLines ParseLines(const std::string& json)
{
    PageLines page;
    size_t at = 0;
    while (true) {
        size_t probe = at;
        const double line = NumberAfter(json, "line", probe);
        if (std::isnan(line))
            break;
        LineBox box;
        box.line = static_cast<int>(line);
        box.left = NumberAfter(json, "left", probe);
        box.top = NumberAfter(json, "top", probe);
        box.height = NumberAfter(json, "height", probe);
        page.lines.push_back(box);
        at = probe;
    }
    size_t from = 0;
    page.rows = static_cast<int>(NumberAfter(json, "rows", from));
    from = 0;
    page.fontSize = NumberAfter(json, "fontSize", from);
    page.first = StringAfter(json, "first");
    page.color = StringAfter(json, "color");
    page.background = StringAfter(json, "background");
    return page;
}

// "rgb(1, 2, 3)" or "rgba(0, 0, 0, 0)" as "1,2,3"; a transparent colour is `fallback`.
std::string ColourOf(const std::string& css, const char* fallback)
{
    double v[4] = {0, 0, 0, 1};
    const int n = std::sscanf(css.c_str(), css.compare(0, 5, "rgba(") == 0 ? "rgba(%lf, %lf, %lf, %lf)"
                                                                              : "rgb(%lf, %lf, %lf)",
                              &v[0], &v[1], &v[2], &v[3]);
    if (n < 3 || v[3] == 0)
        return fallback;
    std::ostringstream out;
    out << std::lround(v[0]) << "," << std::lround(v[1]) << "," << std::lround(v[2]);
    return out.str();
}

// The grey of a snapshot (Rec. 709 luma of its colours) written as an 8-bit grey PNG.
bool WriteGreyPng(cairo_surface_t* snapshot, const std::string& path)
{
    cairo_surface_t* image = cairo_surface_map_to_image(snapshot, nullptr);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // cairo writes an A8 surface as a grey PNG.
    cairo_surface_t* grey = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_surface_flush(grey);
    unsigned char* out = cairo_image_surface_get_data(grey);
    const int outStride = cairo_image_surface_get_stride(grey);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const double alpha = ((p >> 24) & 0xFF) / 255.0;
            // Premultiplied; what is not covered shows white.
            const double r = ((p >> 16) & 0xFF) + 255 * (1 - alpha);
            const double g = ((p >> 8) & 0xFF) + 255 * (1 - alpha);
            const double b = (p & 0xFF) + 255 * (1 - alpha);
            const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            out[static_cast<size_t>(y) * outStride + x] = static_cast<unsigned char>(std::lround(std::min(255.0, luma)));
        }
    }
    cairo_surface_mark_dirty(grey);
    cairo_surface_unmap_image(snapshot, image);
    const bool ok = cairo_surface_write_to_png(grey, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(grey);
    return ok;
}

class Snapshotter {
public:
    Snapshotter()
    {
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(m_window), 1280, 1024);
        m_view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
        g_signal_connect(m_view, "load-changed", G_CALLBACK(&Snapshotter::OnLoadChanged), this);
        g_signal_connect(m_view, "load-failed", G_CALLBACK(&Snapshotter::OnLoadFailed), this);
        gtk_widget_show_all(m_window);
    }

    // Takes the next request from standard input, or ends the main loop.
    void Next()
    {
        std::string request;
        if (!std::getline(std::cin, request)) {
            gtk_main_quit();
            return;
        }
        const size_t tab1 = request.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : request.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            Answer("error request is not DOCUMENT<TAB>SNAPSHOT<TAB>SPREAD");
            return;
        }
        m_document = request.substr(0, tab1);
        m_snapshotPath = request.substr(tab1 + 1, tab2 - tab1 - 1);
        m_spreadPath = request.substr(tab2 + 1);
        gchar* uri = g_filename_to_uri(m_document.c_str(), nullptr, nullptr);
        if (!uri) {
            Answer("error not an absolute path: " + m_document);
            return;
        }
        m_waiting = true;
        webkit_web_view_load_uri(m_view, uri);
        g_free(uri);
    }

private:
    void Answer(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        m_waiting = false;
        g_idle_add(
            [](gpointer self) -> gboolean {
                static_cast<Snapshotter*>(self)->Next();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self)
    {
        auto* me = static_cast<Snapshotter*>(self);
        if (event == WEBKIT_LOAD_FINISHED && me->m_waiting)
            me->Evaluate(kMeasureLines, &Snapshotter::OnMeasured);
    }

    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self)
    {
        auto* me = static_cast<Snapshotter*>(self);
        if (me->m_waiting)
            me->Answer(std::string("error cannot load ") + uri + ": " + error->message);
        return TRUE;
    }

    using Step = void (Snapshotter::*)(const std::string&);
    struct Pending {
        Snapshotter* me;
        Step step;
    };

    void Evaluate(const std::string& script, Step step)
    {
        webkit_web_view_evaluate_javascript(
            m_view, script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* view, GAsyncResult* result, gpointer data) {
                Pending pending = *static_cast<Pending*>(data);
                delete static_cast<Pending*>(data);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
                if (!value) {
                    pending.me->Answer(std::string("error script: ") + (error ? error->message : "?"));
                    g_clear_error(&error);
                    return;
                }
                gchar* text = jsc_value_to_string(value);
                const std::string json = text ? text : "";
                g_free(text);
                g_object_unref(value);
                (pending.me->*pending.step)(json);
            },
            new Pending{this, step});
    }

    void Snapshot(Step step)
    {
        webkit_web_view_get_snapshot(
            m_view, WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
            [](GObject* view, GAsyncResult* result, gpointer data) {
                Pending pending = *static_cast<Pending*>(data);
                delete static_cast<Pending*>(data);
                GError* error = nullptr;
                cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
                Snapshotter* me = pending.me;
                if (!surface) {
                    me->Answer(std::string("error snapshot: ") + (error ? error->message : "?"));
                    g_clear_error(&error);
                    return;
                }
                const std::string& path = pending.step == &Snapshotter::OnSnapshot ? me->m_snapshotPath
                                                                                   : me->m_spreadPath;
                const bool written = WriteGreyPng(surface, path);
                cairo_surface_destroy(surface);
                if (!written) {
                    me->Answer("error cannot write " + path);
                    return;
                }
                (me->*pending.step)(std::string());
            },
            new Pending{this, step});
    }

    // The first line box of the page and the distance between line boxes.
    bool Grid(const PageLines& page, double& top, double& pitch, bool& uniform, std::string& problem) const
    {
        if (page.lines.size() < 2 || page.lines.back().line == page.lines.front().line) {
            problem = "fewer than two lines of text";
            return false;
        }
        const LineBox& a = page.lines.front();
        const LineBox& b = page.lines.back();
        pitch = (b.top - a.top) / (b.line - a.line);
        uniform = true;
        for (const LineBox& box : page.lines)
            uniform = uniform && std::fabs(box.top - (a.top + (box.line - a.line) * pitch)) < 0.5;
        // The line box holds the text centred in it.
        const double halfLeading = (pitch - a.height) / 2;
        top = a.top - a.line * pitch - halfLeading;
        return true;
    }

    void OnMeasured(const std::string& json)
    {
        m_page = ParseLines(json);
        std::string problem;
        if (!Grid(m_page, m_top, m_pitch, m_uniform, problem)) {
            Answer("error " + problem + " in " + m_document);
            return;
        }
        Snapshot(&Snapshotter::OnSnapshot);
    }

    void OnSnapshot(const std::string&)
    {
        // The base character's advance, on a run of 100 of them added after the art, and
        // the lines moved apart.
        std::string run;
        for (int i = 0; i < 100; ++i)
            run += m_page.first == "\\" || m_page.first == "'" ? "." : m_page.first;
        const long spread = std::lround(kSpread * m_pitch);
        std::ostringstream script;
        script << "(function () {"
                  "  var font = document.getElementsByTagName('font')[0] ||"
                  "             document.querySelector('body > span') || document.body;"
                  // A drawing cannot move its lines apart: the spread page shows the text.
                  "  var drawing = document.querySelector('img');"
                  "  if (drawing) { drawing.style.display = 'none'; font.style.color = 'inherit'; }"
                  "  var span = document.createElement('span');"
                  "  span.textContent = '"
               << run
               << "';"
                  "  font.appendChild(span);"
                  "  var width = span.getBoundingClientRect().width;"
                  "  font.removeChild(span);"
                  "  document.body.style.lineHeight = '"
               << spread
               << "px';"
                  "  font.style.lineHeight = '"
               << spread
               << "px';"
                  "  return JSON.stringify({advance: width / 100});"
                  "})()";
        Evaluate(script.str(), &Snapshotter::OnAdvance);
    }

    void OnAdvance(const std::string& json)
    {
        size_t at = 0;
        m_advance = NumberAfter(json, "advance", at);
        Evaluate(kMeasureLines, &Snapshotter::OnSpreadMeasured);
    }

    void OnSpreadMeasured(const std::string& json)
    {
        const PageLines spread = ParseLines(json);
        std::string problem;
        bool uniform = false;
        if (!Grid(spread, m_spreadTop, m_spreadPitch, uniform, problem)) {
            Answer("error spread page: " + problem);
            return;
        }
        // The spread line box: the page's pitch around the text, centred as in the page.
        const LineBox& a = spread.lines.front();
        const double halfLeading = (m_pitch - m_page.lines.front().height) / 2;
        m_spreadTop = a.top - a.line * m_spreadPitch - halfLeading;
        Snapshot(&Snapshotter::OnSpreadSnapshot);
    }

    void OnSpreadSnapshot(const std::string&)
    {
        std::ostringstream out;
        out.precision(6);
        double left = m_page.lines.front().left;
        for (const LineBox& box : m_page.lines)
            left = std::min(left, box.left);
        out << "ok left=" << left << " top=" << m_top << " pitch=" << m_pitch
            << " content=" << m_page.lines.front().height << " advance=" << m_advance << " rows=" << m_page.rows
            << " uniform=" << (m_uniform ? 1 : 0) << " spread_top=" << m_spreadTop
            << " spread_pitch=" << m_spreadPitch << " font_size=" << m_page.fontSize
            << " color=" << ColourOf(m_page.color, "0,0,0")
            << " background=" << ColourOf(m_page.background, "255,255,255");
        Answer(out.str());
    }

    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    bool m_waiting = false;
    std::string m_document, m_snapshotPath, m_spreadPath;
    PageLines m_page;
    double m_top = 0, m_pitch = 0, m_advance = 0, m_spreadTop = 0, m_spreadPitch = 0;
    bool m_uniform = false;
};
} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    Snapshotter snapshotter;
    g_idle_add(
        [](gpointer self) -> gboolean {
            static_cast<Snapshotter*>(self)->Next();
            return G_SOURCE_REMOVE;
        },
        &snapshotter);
    gtk_main();
    return 0;
}
