// Shared support for the tests that drive the real main window: a fixture that opens the
// window with a replaceable file prompt and message box, helpers that send the events a
// user's finished action sends, fixture pictures written to a private directory, and
// readers of the text art.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/window.h>

#include "engine/conversion_run.h"
#include "engine/live_settings.h"
#include "support/fixed_live_settings.h"

class KrevoImgFrame;
class KrevoWebControl;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxSpinCtrl;

namespace krevo_test {

// What the status bar adds after the counts of a complete run as drawn that came out
// mostly solid.
inline const wxString kMostlySolidHint = " Mostly solid: try Photo under Picture.";

// A new directory under the system's temporary directory, removed with its content.
class PictureDir {
public:
    PictureDir();
    ~PictureDir();
    PictureDir(const PictureDir&) = delete;
    PictureDir& operator=(const PictureDir&) = delete;

    const wxString& Path() const { return m_path; }
    // Saves `image` as PNG under `name` and returns the full path.
    wxString WritePng(const wxString& name, const wxImage& image) const;
    // Writes `bytes` to a file `name` and returns the full path.
    wxString WriteFile(const wxString& name, const std::string& bytes) const;

private:
    wxString m_path;
};

// Pictures for the conversion tests (opaque RGB unless said otherwise).
// A mixture of everything a conversion meets: white areas (blank cells), a black block
// (solid cells), grey ramps, stripes and speckles (mixed cells), and dark top edges.
wxImage MixedPicture(int width, int height);
// Black on the left half of the upper band and on the right half of the band below it,
// white elsewhere: solid and blank cells at places known from the geometry alone.
wxImage HalvesPicture(int width, int height);
// Black with a white dot every 10 pixels in both directions: cells that the quick test
// of speed mode takes as solid although a few of their pixels are white.
wxImage DottedBlackPicture(int width, int height);
// MixedPicture with an alpha channel: transparent and half-transparent areas.
wxImage TranslucentPicture(int width, int height);

// Combining marks are the code points U+0300 to U+036F; every other character of a line
// is a base character that starts a cell.
bool IsCombiningMark(wxUniChar c);

// The lines of a document body: the text between "<br/>"s (a last piece without a
// "<br/>" after it counts as a line too). Box headers "Profile InputBox N:" are kept as
// lines.
std::vector<wxString> SplitLines(const wxString& body);
// The cells of one line: each base character with the marks that follow it.
std::vector<wxString> SplitCells(const wxString& line);

// Counts of a body's characters, markup ("<br/>" and box headers) left out.
struct TextCounts {
    size_t marks = 0;
    size_t chars = 0;
    size_t bases = 0;
};
TextCounts CountText(const wxString& body);

// The finished status for these counts, written out: digits grouped in threes.
wxString FinishedStatusFor(const TextCounts& counts);
// The status of a run that a line too long for "Split every x chars" stopped.
wxString StoppedStatusFor(const TextCounts& counts);

// What the page shows for a body: its "<br/>"s as line breaks.
wxString PageTextOf(const wxString& body);

// A conversion host with fixed settings, for running the engine as a reference.
class ReferenceHost : public ConversionHost {
public:
    FixedLiveSettings live;
    int documentsShown = 0;

    bool SpeedMode() const override { return live.SpeedMode(); }
    bool ShowPreview() const override { return live.ShowPreview(); }
    bool BlockMode() const override { return live.BlockMode(); }
    bool SplitLines() const override { return live.SplitLines(); }
    long SplitMaximum() const override { return live.SplitMaximum(); }
    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        live.ReportLineTooLong(message, caption);
    }
    void ShowDocument(const wxString& body) override
    {
        (void)body;
        ++documentsShown;
    }
};

// The settings a test sets on the window and hands to the reference run alike.
struct PanelSettings {
    bool speed = true;
    bool blockMode = false;
    bool border = true;
    bool blur = false;
    bool split = false;
    int splitMaximum = 1501;
    int width = 180;
    int height = 180;
    int tint = 28;           // tint slider position
    wchar_t fill = L'.';     // selected through its radio button
};

// The main window, shown, with a file prompt that answers `nextPath` and counts its
// calls, and a message box that records what it is given.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes and shows a new frame with the test's file prompt and message box; with
    // `settingsPath`, the frame reads its remembered settings from that file.
    void OpenFrame(const wxString& settingsPath = wxString());

    // A user's finished change: the control takes the value, then its event is sent.
    void MoveSlider(wxSlider* slider, int value);
    void Spin(wxSpinCtrl* spin, int value);
    void SetCheckBox(wxCheckBox* box, bool ticked);
    void SelectRadio(wxRadioButton* radio);
    void Click(wxButton* button);
    // Pictures are read and runs convert on threads of their own: pumps events until no
    // picture is being read and no run goes on or waits to start (a change settling), and
    // says whether that happened within `timeoutMs`.
    bool WaitForRun(int timeoutMs = 60000);
    // Pumps events as the program's event loop does, a few toolkit events at a time with the
    // calls that other threads queued (a run's reports) after each turn, until `done`
    // returns true or `timeoutMs` passes; returns the last value of `done`. (A yield takes
    // every report of a short run before it returns.)
    bool PumpRunEvents(const std::function<bool()>& done, int timeoutMs);
    // Pumps events until no picture is being read; false when one still is after `timeoutMs`.
    bool WaitForReading(int timeoutMs = 60000);
    // A click, then WaitForRun(): for the clicks that start a run (or may).
    void ClickAndWaitForRun(wxButton* button);
    // A click that waits in the queue until events next run (a tick of a running
    // conversion, or the test's own pumping).
    void QueueClick(wxButton* button);

    // Puts `settings` on the panel the way a user would.
    void ApplySettings(const PanelSettings& settings);
    // Runs the engine on `source` with `settings`, as the reference for a window run.
    struct Reference {
        wxString text;
        double markCount = 0;
        double charCount = 0;
        int messages = 0;
        wxString message;
    };
    Reference RunReference(const wxImage& source, const PanelSettings& settings);

    // Presses `keys` (in xdotool's words, such as "ctrl+shift+c") on the keyboard with the
    // window focused: real key presses, which go to whatever control has the focus. The
    // window is given a title no other window has, so that it is the one focused.
    void PressKeys(const std::string& keys);

    // A control of one of the window's panes, found by its window name: for looking at what
    // the pane shows (its value, label, enabled state); the pane is driven through its
    // methods.
    template <typename Control>
    Control* PaneControl(const char* name) const
    {
        auto* control = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, FrameWindow()));
        EXPECT_NE(control, nullptr) << "no control " << name;
        return control;
    }
    wxWindow* FrameWindow() const;

    KrevoWebControl* Preview() const;
    // Waits until the preview has been handed more than `loadsBefore` documents and has
    // loaded the last one.
    bool WaitForDocument(unsigned long loadsBefore);
    wxString ShownPageText() const;

    wxString StatusText() const;

    KrevoImgFrame* frame = nullptr;
    PictureDir pictures;
    wxString nextPath;       // what the file prompt answers
    int selectorCalls = 0;
    struct Message {
        wxString text;
        wxString caption;
        bool duringRun;
    };
    std::vector<Message> messages;
};

} // namespace krevo_test
