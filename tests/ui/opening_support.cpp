/*
 * Test support for the window's opening paths, in three parts. LogCapture makes itself the active
 * wx log target while it exists and keeps warning and error messages. PressKeys gives a frame a
 * unique title, focuses it through xdotool and sends real key presses. RecordSettingControls walks
 * the settings panel and the art bar, descending into nested panels, and builds a map from control
 * name to value, enabled state and shown state, plus two values kept in conversionSettings;
 * ChangedValues compares two such maps on their value keys only.
 */
#include "ui/opening_support.h"

#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "support/gui_test_util.h"
#include "ui/art_bar.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"

namespace krevo_test {

// The previous target is taken here and put back in the destructor, so captures must be destroyed
// in reverse order of creation or the wrong target is restored.
LogCapture::LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(m_previous);
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info)
{
    (void)info;
    // wx log levels grow less severe as they rise, so this keeps fatal errors, errors and warnings
    // and drops info, status and debug messages.
    if (level <= wxLOG_Warning)
        errors.push_back(message);
}

void PressKeys(wxFrame* frame, const std::string& keys)
{
    // The process id plus a counter makes each title unique, even across test processes run in
    // parallel: the third call in process 4321 gives "krevo-opening-test-4321-3", and only that
    // window matches the search.
    static int serial = 0;
    const wxString title = wxString::Format("krevo-opening-test-%ld-%d", static_cast<long>(getpid()), ++serial);
    frame->SetTitle(title);
    frame->Raise();
    // Pumping events lets the frame handle the new title and Raise before the external search
    // looks for it.
    PumpEventsFor(100);
    // The new title may reach the display a little later: the search waits for it.
    const std::string focus = "timeout 10 xdotool search --sync --name '" + title.utf8_string() + "' windowfocus --sync";
    // A failed ASSERT here only returns from PressKeys, so callers must check for fatal failures
    // themselves. timeout stops the search after 10 seconds with a nonzero status, which fails the
    // test.
    ASSERT_EQ(std::system(focus.c_str()), 0) << focus;
    PumpEventsFor(100);
    const std::string press = "xdotool key " + keys;
    ASSERT_EQ(std::system(press.c_str()), 0) << press;
}

namespace {
// Labels that say a setting's value ("Width   57%", the tint and threshold numbers).
bool ShowsASetting(const wxString& name)
{
    return name == "ID_STATICTEXT" || name == "ID_STATICTEXTWIDTH" || name == "ID_STATICTEXTHEIGHT" ||
           name == "ID_STATICTEXTTHRESHOLDVALUE";
}

const char* const kEnabled = " enabled";
const char* const kShown = " shown";
} // namespace

namespace {
// Records the setting controls among the children of `parent`, and of the groups (panels)
// among them.
void RecordControlsOf(const wxWindow* parent, ControlRecord& record)
{
    for (wxWindow* child : parent->GetChildren()) {
        const std::string name = child->GetName().utf8_string();
        wxString value;
        // The first matching type wins. A control of any other type leaves value empty, and so
        // does ID_SPINCTRLBOX, so neither is recorded. Labels and panels also leave it empty: a
        // label gets only its " label" entry, and a panel is not recorded itself, only its
        // children.
        if (auto* slider = wxDynamicCast(child, wxSlider))
            value = wxString::Format("%d", slider->GetValue());
        else if (auto* box = wxDynamicCast(child, wxCheckBox))
            value = box->GetValue() ? "ticked" : "not ticked";
        else if (auto* radio = wxDynamicCast(child, wxRadioButton))
            value = radio->GetValue() ? "chosen" : "not chosen";
        else if (auto* spin = wxDynamicCast(child, wxSpinCtrl))
            value = name == "ID_SPINCTRLBOX" ? wxString() : wxString::Format("%d", spin->GetValue());
        else if (auto* choice = wxDynamicCast(child, wxChoice))
            value = wxString::Format("%d", choice->GetSelection());
        else if (wxDynamicCast(child, wxStaticText) && ShowsASetting(child->GetName()))
            record[name + " label"] = static_cast<wxStaticText*>(child)->GetLabel().utf8_string();
        else if (wxDynamicCast(child, wxPanel))
            RecordControlsOf(child, record);
        if (value.empty())
            continue;
        // The map is keyed by name, so a later control with the same name overwrites an earlier
        // one.
        record[name] = value.utf8_string();
        record[name + kEnabled] = child->IsEnabled() ? "yes" : "no";
        record[name + kShown] = child->IsShown() ? "yes" : "no";
    }
}
} // namespace

ControlRecord RecordSettingControls(KrevoImgFrame* frame)
{
    ControlRecord record;
    RecordControlsOf(frame->Panel1, record);
    // The art bar is recorded after the panel, so its entries win on any name the two share.
    RecordControlsOf(&frame->Art(), record);
    // What the handlers keep outside the controls.
    record["tint threshold"] = std::to_string(conversionSettings.tintThreshold);
    // Casting to long stores the character code rather than the character, so ',' is recorded as
    // "44".
    record["fill character"] = std::to_string(static_cast<long>(conversionSettings.fillChar));
    return record;
}

std::vector<std::string> ChangedValues(const ControlRecord& before, const ControlRecord& after)
{
    // Keys ending in " enabled", " shown" or " label" are not values. The two conversionSettings
    // keys count as values.
    const auto isValue = [](const std::string& key) {
        const auto endsWith = [&](const std::string& end) {
            return key.size() >= end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
        };
        return !endsWith(kEnabled) && !endsWith(kShown) && !endsWith(" label");
    };
    std::vector<std::string> changed;
    // The first pass catches values that changed or disappeared; the second adds keys only present
    // after. No key is listed twice, and each pass follows the map's sorted key order.
    for (const auto& [key, value] : before) {
        if (!isValue(key))
            continue;
        const auto found = after.find(key);
        if (found == after.end() || found->second != value)
            changed.push_back(key);
    }
    for (const auto& [key, value] : after) {
        if (isValue(key) && before.find(key) == before.end())
            changed.push_back(key);
    }
    return changed;
}

} // namespace krevo_test
