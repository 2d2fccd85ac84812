/*
 * Supports the tests that drive the real main window. PictureDir gives each fixture a private
 * temporary directory for generated PNG and raw files, and the picture builders paint fixed grey
 * patterns into it. The text readers split a document body into lines and cells and count its
 * characters. FrameTest builds a fresh frame per test, installing callbacks that answer with
 * nextPath and fill selectorCalls and messages, and destroys it in TearDown. Its control helpers
 * set a value and then process the matching event, its wait helpers pump events until the frame
 * reports idle, and RunReference runs the engine directly for comparison.
 */
#include "ui/frame_fixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"
#include "ui/picture_opener.h"
#include "ui/run_controller.h"

namespace krevo_test {

namespace {
// How long, in milliseconds, WaitForDocument gives the preview to receive a new document and
// finish loading it.
constexpr int kDocumentTimeoutMs = 20000;

// A small fixed generator, so the pictures are the same in every run.
class Lcg {
public:
    explicit Lcg(unsigned seed) : m_state(seed) {}
    // Each call advances the state once and returns bits 16 to 30 of it, so results lie in
    // 0..32767; with seed 7 and a 32-bit unsigned, the first call leaves state 3429651764 and
    // returns 19564.
    unsigned Next()
    {
        // Unsigned arithmetic wraps instead of overflowing, so the multiply and add stay defined
        // for every state.
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 16) & 0x7fff;
    }

private:
    // The generator's whole state: the sequence depends only on the seed and on how many times
    // Next has been called.
    unsigned m_state;
};

// Writes one value to red, green and blue alike; every caller passes 0..255.
void SetGrey(wxImage& image, int x, int y, int grey)
{
    image.SetRGB(x, y, static_cast<unsigned char>(grey), static_cast<unsigned char>(grey),
                 static_cast<unsigned char>(grey));
}
} // namespace

PictureDir::PictureDir()
{
    // mkdtemp needs the pattern to end in six X characters, which it overwrites in place with a
    // unique suffix as it creates the directory.
    const wxString pattern = wxFileName::GetTempDir() + wxFILE_SEP_PATH + "krevo-ui-test-XXXXXX";
    // The extra byte holds the terminating NUL, so memcpy copies it too and mkdtemp gets a
    // writable C string.
    std::vector<char> buffer(pattern.utf8_str().length() + 1);
    std::memcpy(buffer.data(), pattern.utf8_str().data(), buffer.size());
    // On failure m_path stays empty, which SetUp asserts against, so a test stops at once instead
    // of writing pictures elsewhere.
    if (mkdtemp(buffer.data()))
        m_path = wxString::FromUTF8(buffer.data());
}

PictureDir::~PictureDir()
{
    // An empty path means mkdtemp failed and there is nothing to remove; otherwise the directory
    // goes along with every file written into it.
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString PictureDir::WritePng(const wxString& name, const wxImage& image) const
{
    const wxString path = m_path + wxFILE_SEP_PATH + name;
    // A failed save is a non-fatal failure that names the path; the path is returned anyway so the
    // test's later steps still run.
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path.utf8_string();
    return path;
}

wxString PictureDir::WriteFile(const wxString& name, const std::string& bytes) const
{
    const wxString path = m_path + wxFILE_SEP_PATH + name;
    wxFFile file(path, "wb");
    EXPECT_TRUE(file.IsOpened()) << path.utf8_string();
    // Compares the count written with the size, so a short write fails the test as well.
    EXPECT_TRUE(file.Write(bytes.data(), bytes.size()) == bytes.size());
    return path;
}

// Regions are tried in order and the first match wins, the rest stays white; for 200x100, the ramp
// covers x<80 and y<50 (x=40 gives 40*255/80=127), the block covers x 110..159 and y 10..49,
// stripes cover x<100 and y>=50, and speckles cover x 120..169 and y>=60. The ramp divides by
// width*2/5, so width must be at least 3.
wxImage MixedPicture(int width, int height)
{
    wxImage image(width, height);
    // A new generator with seed 7 on each call gives the same speckles every time; Next runs only
    // inside the speckle area, so the pattern also depends on the size.
    Lcg random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int grey = 255;
            if (y < height / 2 && x < width * 2 / 5) {
                grey = x * 255 / (width * 2 / 5); // ramp, dark at the left and along the top row
            } else if (y >= height / 10 && y < height / 2 && x >= width * 11 / 20 && x < width * 4 / 5) {
                grey = 0; // black block
            } else if (y >= height / 2 && x < width / 2) {
                grey = ((x + y) / 4) % 2 ? 40 : 255; // diagonal stripes
            } else if (y >= height * 3 / 5 && x >= width * 3 / 5 && x < width * 17 / 20) {
                // One draw in three (remainder 0) makes a speckle whose grey comes from a second
                // draw, 0..199; the other two thirds stay white.
                grey = random.Next() % 3 == 0 ? static_cast<int>(random.Next() % 200) : 255; // speckles
            }
            SetGrey(image, x, y, grey);
        }
    }
    return image;
}

wxImage HalvesPicture(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool upper = y < height / 2;
            const bool left = x < width / 2;
            // Black where both tests agree, the top-left and bottom-right quarters; at 10x10,
            // pixel (2,3) is black and (7,3) white.
            SetGrey(image, x, y, upper == left ? 0 : 255);
        }
    }
    return image;
}

// White only where x%10 is 3 and y%10 is 4, one pixel per full 10x10 block, such as (3,4), (13,4)
// and (3,14).
wxImage DottedBlackPicture(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            SetGrey(image, x, y, x % 10 == 3 && y % 10 == 4 ? 255 : 0);
    }
    return image;
}

// The left quarter is fully transparent, the top third of the rest ramps left to right as
// x*255/width (width 200, x 100 gives 127), and all else stays opaque.
wxImage TranslucentPicture(int width, int height)
{
    wxImage image = MixedPicture(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char alpha = 255;
            if (x < width / 4)
                alpha = 0;
            else if (y < height / 3)
                alpha = static_cast<unsigned char>(x * 255 / width);
            image.SetAlpha(x, y, alpha);
        }
    }
    return image;
}

bool IsCombiningMark(wxUniChar c)
{
    return c.GetValue() >= 0x300 && c.GetValue() <= 0x36F;
}

// Drops the five characters of each "<br/>"; an empty last piece is not kept but empty lines
// between tags are, so "a<br/><br/>b" gives "a", "" and "b", while "a<br/>" gives only "a".
std::vector<wxString> SplitLines(const wxString& body)
{
    std::vector<wxString> lines;
    wxString rest = body;
    for (;;) {
        const int at = rest.Find("<br/>");
        if (at == wxNOT_FOUND)
            break;
        lines.push_back(rest.Left(at));
        rest = rest.Mid(at + 5);
    }
    if (!rest.empty())
        lines.push_back(rest);
    return lines;
}

// A mark at the very start of a line, before any base, opens a cell of its own instead of being
// dropped.
std::vector<wxString> SplitCells(const wxString& line)
{
    std::vector<wxString> cells;
    for (wxUniChar c : line) {
        if (IsCombiningMark(c) && !cells.empty())
            cells.back() += c;
        else
            cells.push_back(wxString(c));
    }
    return cells;
}

// Box header lines are skipped whole; every other character adds one to chars and one to marks or
// bases, so chars always equals marks plus bases.
TextCounts CountText(const wxString& body)
{
    TextCounts counts;
    for (const wxString& line : SplitLines(body)) {
        if (line.StartsWith("Profile InputBox ") && line.EndsWith(":"))
            continue;
        for (wxUniChar c : line) {
            ++counts.chars;
            if (IsCombiningMark(c))
                ++counts.marks;
            else
                ++counts.bases;
        }
    }
    return counts;
}

wxString PageTextOf(const wxString& body)
{
    wxString text = body;
    text.Replace("<br/>", "\n");
    return text;
}

// The counters are cleared before the frame exists, because the callbacks installed in OpenFrame
// append to them from then on.
void FrameTest::SetUp()
{
    ASSERT_FALSE(pictures.Path().empty());
    selectorCalls = 0;
    messages.clear();
    OpenFrame();
}

void FrameTest::OpenFrame(const wxString& settingsPath)
{
    // Stored conversion settings are cleared first so the new frame starts from defaults, not from
    // values another test left behind.
    ResetConversionSettings();
    frame = new KrevoImgFrame(nullptr, wxID_ANY);
    // The prompt ignores its parent and returns nextPath as it is at call time, so a test sets
    // nextPath before the action that opens a file.
    frame->SetFileSelector([this](wxWindow*) {
        ++selectorCalls;
        return nextPath;
    });
    // Each message records whether a conversion was running when it was shown.
    frame->SetMessageShower([this](const wxString& text, const wxString& caption) {
        messages.push_back({text, caption, frame->Runs().IsConverting()});
    });
    if (!settingsPath.empty())
        frame->UseSettingsFile(settingsPath);
    frame->Show(true);
    // Lets the first layout and paint events run before the test touches the window.
    PumpEventsFor(100);
}

void FrameTest::TearDown()
{
    if (frame) {
        // Destroy defers deletion of a top-level window to idle time; the weak reference turns
        // null only when the object is gone, and the wait lasts up to 5 s.
        wxWeakRef<KrevoImgFrame> alive(frame);
        frame->Destroy();
        PumpEventsUntil([&] { return !alive; }, 5000);
        frame = nullptr;
    }
    ResetConversionSettings();
}

// Sets the value first, then processes the event synchronously, so a handler reads the new value
// from both the control and the event.
void FrameTest::Spin(wxSpinCtrl* spin, int value)
{
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(value);
    spin->ProcessWindowEvent(event);
}

void FrameTest::MoveSlider(wxSlider* slider, int value)
{
    slider->SetValue(value);
    // wxEVT_SCROLL_CHANGED is the event for a finished move, not for each step of a drag; the
    // value goes in as the event's position.
    wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider->GetId(), value);
    event.SetEventObject(slider);
    slider->ProcessWindowEvent(event);
}

void FrameTest::SetCheckBox(wxCheckBox* box, bool ticked)
{
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    // The event's int mirrors the box's new value: 1 for ticked, 0 for clear.
    event.SetInt(ticked ? 1 : 0);
    box->ProcessWindowEvent(event);
}

void FrameTest::SelectRadio(wxRadioButton* radio)
{
    // SetValue clears the rest of the group without events; only the chosen button's event is
    // sent.
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->ProcessWindowEvent(event);
}

void FrameTest::Click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

bool FrameTest::PumpRunEvents(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // An activated loop of its own lets Pending and Dispatch work even when no main loop is
    // running.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (;;) {
        // The calls queued by the last action come first: a change starts its run there.
        wxTheApp->ProcessPendingEvents();
        if (done())
            return true;
        // Past the deadline the current value of done is returned, never a bare false.
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        // At most 20 toolkit events per turn, so calls queued by worker threads and the done check
        // are not starved by a busy native queue.
        for (int turn = 0; turn < 20 && loop.Pending(); ++turn)
            loop.Dispatch();
        // Idle processing runs deferred work such as pending deletions and idle handlers.
        wxTheApp->ProcessIdle();
        // The short sleep keeps the loop from spinning at full speed while worker threads run.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool FrameTest::WaitForRun(int timeoutMs)
{
    const bool over =
        PumpRunEvents(
        [this] {
            // All three flags must be clear: a picture still being read, or a change waiting to
            // settle, can start a run after converting has ended.
            return !frame->Opener().IsReading() && !frame->Runs().IsConverting() && !frame->Runs().IsSettling();
        },
        timeoutMs);
    EXPECT_TRUE(over) << "the run did not end";
    return over;
}

bool FrameTest::WaitForReading(int timeoutMs)
{
    const bool read = PumpRunEvents([this] { return !frame->Opener().IsReading(); }, timeoutMs);
    EXPECT_TRUE(read) << "the picture is still being read";
    return read;
}

void FrameTest::ClickAndWaitForRun(wxButton* button)
{
    Click(button);
    WaitForRun();
}

void FrameTest::QueueClick(wxButton* button)
{
    // QueueEvent takes ownership of a heap event and deletes it after processing, so it cannot
    // live on the stack.
    auto* event = new wxCommandEvent(wxEVT_BUTTON, button->GetId());
    event->SetEventObject(button);
    button->GetEventHandler()->QueueEvent(event);
}

void FrameTest::ApplySettings(const PanelSettings& settings)
{
    // These SetValue calls send no events, so only the slider and radio changes below reach
    // handlers.
    frame->CheckBoxSpeed->SetValue(settings.speed);
    frame->CheckBoxCrop->SetValue(settings.blockMode);
    frame->CheckBoxBorder->SetValue(settings.border);
    frame->CheckBoxBlur->SetValue(settings.blur);
    frame->CheckBoxSplit->SetValue(settings.split);
    frame->SpinCtrlSplit->SetValue(settings.splitMaximum);
    // Aspect is switched off while both size sliders move and then restored to its former value;
    // SetValue sends no event for either change.
    const bool aspect = frame->CheckBoxAR->GetValue();
    frame->CheckBoxAR->SetValue(false);
    MoveSlider(frame->SliderWidth, settings.width);
    MoveSlider(frame->SliderHeight, settings.height);
    frame->CheckBoxAR->SetValue(aspect);
    MoveSlider(frame->Slider, settings.tint);
    // RadioButton1 serves the dot and any fill character not matched below.
    wxRadioButton* radio = frame->RadioButton1;
    switch (settings.fill) {
    case L'\u00A0':
        radio = frame->RadioButton2;
        break;
    case L'-':
        radio = frame->RadioButton3;
        break;
    case L',':
        radio = frame->RadioButton4;
        break;
    default:
        break;
    }
    SelectRadio(radio);
}

FrameTest::Reference FrameTest::RunReference(const wxImage& source, const PanelSettings& settings)
{
    ReferenceHost host;
    host.live.speedMode = settings.speed;
    host.live.showPreview = false;
    host.live.blockMode = settings.blockMode;
    host.live.splitLines = settings.split;
    host.live.splitMaximum = settings.splitMaximum;
    ConversionOptions options;
    options.border = settings.border;
    options.blur = settings.blur;
    options.gridWidth = settings.width;
    options.gridHeight = settings.height;
    RunState state;
    state.fillChar = settings.fill;
    // The slider position becomes a threshold of 55 minus it: the default 28 gives 27, and the
    // slider's range 25..35 gives 30..20.
    state.tintThreshold = 55 - settings.tint;
    RunConversion(source, options, host, state);
    // Copies out the text, both counts and any line-too-long report that the fixed settings
    // recorded.
    Reference reference;
    reference.text = state.outputText;
    reference.markCount = state.markCount;
    reference.charCount = state.charCount;
    reference.messages = host.live.reportCount;
    reference.message = host.live.reportedMessage;
    return reference;
}

void FrameTest::PressKeys(const std::string& keys)
{
    // A title holding the process id matches this window only, not a window of another test
    // process.
    const wxString title = wxString::Format("krevo-ui-test-%ld", static_cast<long>(getpid()));
    if (frame->GetTitle() != title)
        frame->SetTitle(title);
    frame->Raise();
    PumpEventsFor(100);
    // The new title may reach the display a little later: the search waits for it.
    const std::string focus =
        "timeout 10 xdotool search --sync --name '" + title.utf8_string() + "' windowfocus --sync";
    // --sync makes search wait until a window with the title exists and windowfocus wait until it
    // has the focus; timeout ends the command after 10 s, and a non-zero status fails the test.
    ASSERT_EQ(std::system(focus.c_str()), 0) << focus;
    PumpEventsFor(100);
    // The keys reach the shell unquoted, so several space-separated keys are pressed in turn.
    const std::string press = "xdotool key " + keys;
    ASSERT_EQ(std::system(press.c_str()), 0) << press;
}

wxWindow* FrameTest::FrameWindow() const
{
    return frame;
}

KrevoWebControl* FrameTest::Preview() const
{
    // Looked up by id on each call; null when no child has the id or it is of another type.
    return wxDynamicCast(frame->FindWindow(KrevoImgFrame::ID_BROWSER), KrevoWebControl);
}

bool FrameTest::WaitForDocument(unsigned long loadsBefore)
{
    KrevoWebControl* preview = Preview();
    if (!preview)
        return false;
    // The load count must exceed loadsBefore, so an earlier document that is already loaded cannot
    // end the wait; callers read the count before their action.
    return PumpEventsUntil([&] { return preview->GetLoadCount() > loadsBefore && preview->IsLoaded(); },
                           kDocumentTimeoutMs);
}

wxString FrameTest::ShownPageText() const
{
    return Preview() ? Preview()->GetPageText() : wxString();
}

wxString FrameTest::StatusText() const
{
    return frame->StatusBar1->GetStatusText(0);
}

namespace {
// A count with a comma between each group of three digits.
wxString Grouped(size_t count)
{
    wxString digits = wxString::Format("%zu", count);
    // Inserts commas from the right so earlier positions stay valid; 1234567 gets a comma at 4
    // ("1234,567"), then at 1 ("1,234,567"), and three digits or fewer get none.
    for (int at = static_cast<int>(digits.length()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}
} // namespace

wxString FinishedStatusFor(const TextCounts& counts)
{
    // For marks 1200, chars 5000 and bases 3800 this gives "Finished: 100% - 1,200 of 5,000 Chars
    // are Krevos. 3,800 Root-Characters."
    return "Finished: 100% - " + Grouped(counts.marks) + " of " + Grouped(counts.chars) + " Chars are Krevos. " +
           Grouped(counts.bases) + " Root-Characters.";
}

wxString StoppedStatusFor(const TextCounts& counts)
{
    return "Stopped: a line is too long - " + Grouped(counts.marks) + " of " + Grouped(counts.chars) +
           " Chars are Krevos. " + Grouped(counts.bases) + " Root-Characters.";
}

} // namespace krevo_test
