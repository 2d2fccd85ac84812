/*
 * Undoes the GTK file chooser's own first selection after each folder listing. It hangs a small
 * watch object on the dialog's widget and connects three signals that all share it. The watch is
 * stored as the widget's data under a fixed key and freed when the widget goes, and
 * UndonePreselections looks it up there to report its count. On other toolkits both functions do
 * nothing and the count is 0.
 */
#include "ui/no_preselection.h"

#include <wx/filedlg.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace {

// Whether the next selection is GTK's own: set when a folder is shown, cleared once that
// selection is undone or the user types.
struct ChooserWatch {
    // Starts true so that the listing of the very first folder is covered as well.
    bool folderJustShown = true;
    bool userTyped = false;
    int undone = 0;
};

const char* const kWatchKey = "krevo-no-preselection";

void OnFolderChanged(GtkFileChooser*, gpointer data)
{
    static_cast<ChooserWatch*>(data)->folderJustShown = true;
}

void OnSelectionChanged(GtkFileChooser* chooser, gpointer data)
{
    auto* watch = static_cast<ChooserWatch*>(data);
    if (!watch->folderJustShown || watch->userTyped)
        return;
    // The list is fetched only to see whether anything is chosen. It belongs to the caller and is
    // freed at once.
    GSList* chosen = gtk_file_chooser_get_files(chooser);
    if (chosen == nullptr)
        return; // the selection emptied as the folder changed
    g_slist_free_full(chosen, g_object_unref);
    // Cleared before the unselect, so any selection-changed signal the unselect emits stops at the
    // first check.
    watch->folderJustShown = false;
    ++watch->undone;
    gtk_file_chooser_unselect_all(chooser);
}

gboolean OnKeyPress(GtkWidget*, GdkEvent*, gpointer data)
{
    static_cast<ChooserWatch*>(data)->userTyped = true;
    // Returning FALSE lets the key go on to the chooser as usual.
    return FALSE;
}

void FreeWatch(gpointer data)
{
    delete static_cast<ChooserWatch*>(data);
}

} // namespace

void KeepNothingPreselected(wxFileDialog& dialog)
{
    GtkWidget* widget = dialog.GetHandle();
    if (widget == nullptr || !GTK_IS_FILE_CHOOSER(widget))
        return;
    auto* watch = new ChooserWatch;
    // Freed with the dialog.
    g_object_set_data_full(G_OBJECT(widget), kWatchKey, watch, FreeWatch);
    g_signal_connect_data(widget, "current-folder-changed", G_CALLBACK(OnFolderChanged), watch, nullptr,
                          GConnectFlags(0));
    g_signal_connect_data(widget, "selection-changed", G_CALLBACK(OnSelectionChanged), watch, nullptr,
                          GConnectFlags(0));
    g_signal_connect_data(widget, "key-press-event", G_CALLBACK(OnKeyPress), watch, nullptr, GConnectFlags(0));
}

int UndonePreselections(wxFileDialog& dialog)
{
    GtkWidget* widget = dialog.GetHandle();
    const auto* watch = widget ? static_cast<const ChooserWatch*>(g_object_get_data(G_OBJECT(widget), kWatchKey))
                               : nullptr;
    return watch ? watch->undone : 0;
}

#else

void KeepNothingPreselected(wxFileDialog& dialog)
{
    (void)dialog;
}

int UndonePreselections(wxFileDialog& dialog)
{
    (void)dialog;
    return 0;
}

#endif
