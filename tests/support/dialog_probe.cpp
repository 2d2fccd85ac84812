// Loaded into a program under test with LD_PRELOAD: writes down every modal dialog the
// program shows, then lets the dialog show and run as usual. The record goes to the file
// named by KREVO_DIALOG_PROBE_FILE, one line per dialog, fields separated by tabs:
//   class name, caption, message, style (decimal), parent window's name or "-"
// Tabs, line breaks and backslashes inside a field are written as \t, \n and \\.
#include <cstdio>
#include <cstdlib>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

namespace {

wxString Escape(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

class DialogProbe : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        const char* path = std::getenv("KREVO_DIALOG_PROBE_FILE");
        if (!path || !*path)
            return wxID_NONE;
        wxString caption = dialog->GetTitle();
        wxString message;
        long style = dialog->GetWindowStyleFlag();
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            caption = box->GetCaption();
            message = box->GetMessage();
            style = box->GetMessageDialogStyle();
        }
        const wxString parent = dialog->GetParent() ? dialog->GetParent()->GetName() : wxString("-");
        const wxString line = wxString(dialog->GetClassInfo()->GetClassName()) + "\t" + Escape(caption) + "\t" +
                              Escape(message) + "\t" + wxString::Format("%ld", style) + "\t" + Escape(parent) +
                              "\n";
        if (FILE* file = std::fopen(path, "a")) {
            const wxScopedCharBuffer bytes = line.utf8_str();
            std::fwrite(bytes.data(), 1, bytes.length(), file);
            std::fclose(file);
        }
        return wxID_NONE; // show the dialog as usual
    }
};

// Registered when the library is loaded, before the program's own start-up runs.
struct ProbeRegistration {
    ProbeRegistration()
    {
        static DialogProbe probe;
        probe.Register();
    }
} registration;

} // namespace
