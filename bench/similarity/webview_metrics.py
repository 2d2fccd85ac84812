#!/usr/bin/python3
# Opens an XHTML document from krevoimg-cli in a WebKitGTK web view (the engine wxWebView
# uses) and prints what the web view makes of it: the computed font size and family, and
# for the first lines of text their left, top, width and height in pixels. Run it on a
# display, for instance with a screenshot of the same view:
#   xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
#     'bench/similarity/webview_metrics.py DOC.xhtml & sleep 6; import -window root shot.png; wait'
# Needs python3-gi and gir1.2-webkit2-4.0.
import os
import sys
import warnings

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.0")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

MEASURE = """(function () {
  var font = document.getElementsByTagName('font')[0] || document.body;
  var style = getComputedStyle(font);
  var out = {fontSize: style.fontSize, fontFamily: style.fontFamily, lineHeight: style.lineHeight, lines: []};
  var range = document.createRange();
  for (var n = font.firstChild; n && out.lines.length < 6; n = n.nextSibling) {
    if (n.nodeType != 3 || !n.data.trim().length) continue;
    range.selectNodeContents(n);
    var box = range.getBoundingClientRect();
    out.lines.push({left: box.left, top: box.top, width: box.width, height: box.height});
  }
  return JSON.stringify(out);
})()"""


def main():
    path = os.path.abspath(sys.argv[1])
    window = Gtk.Window()
    window.set_default_size(1280, 1024)
    view = WebKit2.WebView()
    window.add(view)

    def measured(v, result):
        print(v.run_javascript_finish(result).get_js_value().to_string(), flush=True)

    def load_changed(v, event):
        if event == WebKit2.LoadEvent.FINISHED:
            GLib.timeout_add(1500, lambda: v.run_javascript(MEASURE, None, measured) and False)

    view.connect("load-changed", load_changed)
    view.load_uri("file://" + path)
    window.show_all()
    GLib.timeout_add(8000, Gtk.main_quit)
    Gtk.main()


main()
