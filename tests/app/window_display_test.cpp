// The built program as a user's display shows it, run as a separate process on a private
// virtual display with the environment a user has (the web view's compositing left as the
// program sets it): GTK prints no critical message or warning while the window opens and
// is made smaller than it can be and larger again, and a message box that closes over the
// preview leaves no grey rectangle behind.
//
// Keys go to the program through xdotool; the screen is read with ImageMagick's import.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "support/program_run.h"

namespace {

using namespace krevo_test;

const char* const kMainTitle = "Krevo-Image Creator v1.0";

class WindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.Path().empty());
        for (const char* tool : {"Xvfb", "xwininfo", "xprop", "xdotool", "import"}) {
            ASSERT_EQ(std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()), 0)
                << tool << " is missing (scripts/setup.sh installs it)";
        }
        const char* build = std::getenv("KREVO_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "KREVO_BUILD_DIR is not set (run through ctest)";
        // The build tree has the "xulrunner" directory beside the program.
        m_exe = std::string(build) + "/krevoimg";
        ASSERT_EQ(access(m_exe.c_str(), X_OK), 0) << m_exe;
        m_log = m_scratch.Path() + "/program.log";
        m_display = std::make_unique<PrivateDisplay>(m_scratch.Path() + "/xvfb.log");
        ASSERT_FALSE(m_display->Name().empty()) << ReadFile(m_scratch.Path() + "/xvfb.log");
    }

    // Starts the program and waits for its main window.
    void StartProgram()
    {
        const std::string configHome = m_scratch.Path() + "/config";
        Environment env({
            {"DISPLAY", m_display->Name().c_str()},
            {"WAYLAND_DISPLAY", nullptr},
            {"GDK_BACKEND", "x11"},
            {"NO_AT_BRIDGE", "1"},
            {"LIBGL_ALWAYS_SOFTWARE", "1"},
            // As a user starts it: the program decides about the compositing itself.
            {"WEBKIT_DISABLE_COMPOSITING_MODE", nullptr},
            // As on a first start: no remembered folder or window size of another run.
            {"XDG_CONFIG_HOME", configHome.c_str()},
        });
        // Started in the scratch directory, where the file chooser opens.
        m_program = std::make_unique<Process>(std::vector<std::string>{m_exe}, env, m_log, -1, -1, m_scratch.Path());
        ASSERT_TRUE(m_program->Started());
        const std::vector<ScreenWindow> windows =
            WaitForWindows([](const std::vector<ScreenWindow>& ws) { return MainOf(ws) != nullptr; }, 20000);
        const ScreenWindow* main = MainOf(windows);
        ASSERT_NE(main, nullptr) << Describe(windows) << "\n" << ReadFile(m_log);
        m_main = main->id;
        // The window's first drawing, the preview's included.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }

    static const ScreenWindow* MainOf(const std::vector<ScreenWindow>& windows)
    {
        for (const ScreenWindow& w : windows) {
            if (w.title == kMainTitle)
                return &w;
        }
        return nullptr;
    }

    static std::vector<ScreenWindow> Dialogs(const std::vector<ScreenWindow>& windows)
    {
        std::vector<ScreenWindow> dialogs;
        for (const ScreenWindow& w : windows) {
            if (w.type == "DIALOG")
                dialogs.push_back(w);
        }
        return dialogs;
    }

    std::vector<ScreenWindow> WaitForWindows(const std::function<bool(const std::vector<ScreenWindow>&)>& done,
                                             int timeoutMs)
    {
        return krevo_test::WaitForWindows(m_display->Name(), done, timeoutMs);
    }

    // Waits for a dialog other than `previous` and returns it.
    ScreenWindow WaitForDialog(const std::string& previous = std::string())
    {
        const auto newDialog = [&](const std::vector<ScreenWindow>& ws) {
            for (const ScreenWindow& d : Dialogs(ws)) {
                if (d.id != previous)
                    return true;
            }
            return false;
        };
        for (const ScreenWindow& d : Dialogs(WaitForWindows(newDialog, 15000))) {
            if (d.id != previous)
                return d;
        }
        return ScreenWindow();
    }

    bool WaitForNoDialog()
    {
        return Dialogs(WaitForWindows([](const std::vector<ScreenWindow>& ws) { return Dialogs(ws).empty(); },
                                      15000))
            .empty();
    }

    void Keys(const std::string& window, const std::string& keys)
    {
        RunOnDisplay(m_display->Name(), "xdotool windowfocus --sync " + window + " key --delay 50 " + keys);
    }

    // Chooses the file `name` of the scratch directory in the file chooser that the first
    // Calculate opens there. (The name alone is typed: the chooser's completion of a longer
    // path can mix up keys typed while it lists a folder.)
    void ChooseFile(const std::string& name)
    {
        Keys(m_main, "Return");
        const ScreenWindow chooser = WaitForDialog();
        ASSERT_FALSE(chooser.id.empty()) << "no file chooser\n" << ReadFile(m_log);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Keys(chooser.id, "ctrl+l");
        RunOnDisplay(m_display->Name(), "xdotool type --delay 50 \"" + name + "\"");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Keys(chooser.id, "Return");
        m_chooser = chooser.id;
    }

    wxRect WindowRect(const std::string& id)
    {
        const std::string info = RunOnDisplay(m_display->Name(), "xwininfo -id " + id);
        const auto number = [&](const std::string& label) {
            const size_t at = info.find(label);
            return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
        };
        return wxRect(number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
                      number("Height:"));
    }

    wxImage Screen(const std::string& name)
    {
        const std::string path = m_scratch.Path() + "/" + name + ".png";
        RunOnDisplay(m_display->Name(), "import -window root " + path);
        return wxImage(path, wxBITMAP_TYPE_PNG);
    }

    ScratchDir m_scratch;
    std::string m_exe;
    std::string m_log;
    std::unique_ptr<PrivateDisplay> m_display;
    std::unique_ptr<Process> m_program;
    std::string m_main;
    std::string m_chooser;
};

TEST_F(WindowDisplayTest, GtkPrintsNoCriticalOrWarningWhileTheWindowOpensAndChangesSize)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // Far below the window's smallest size, then larger again: the panes are laid out anew
    // at each size.
    for (const char* size : {"300 200", "1000 700", "800 600"}) {
        RunOnDisplay(m_display->Name(), "xdotool windowsize " + m_main + " " + size);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ASSERT_TRUE(m_program->Running()) << ReadFile(m_log);
    m_program->Stop();

    const std::string log = ReadFile(m_log);
    EXPECT_EQ(log.find("Gtk-CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Gtk-WARNING"), std::string::npos) << log;
}

TEST_F(WindowDisplayTest, MessageBoxClosedOverThePreviewLeavesNoGreyBehind)
{
    ASSERT_TRUE(WriteFile(m_scratch.Path() + "/not-a-picture.png", "not a picture"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const wxImage before = Screen("before");
    ASSERT_TRUE(before.IsOk());

    // The file is refused with a message box over the middle of the window.
    ASSERT_NO_FATAL_FAILURE(ChooseFile("not-a-picture.png"));
    const ScreenWindow box = WaitForDialog(m_chooser);
    ASSERT_FALSE(box.id.empty()) << "no message box\n" << ReadFile(m_log);
    const wxRect covered = WindowRect(box.id).Intersect(wxRect(before.GetSize()));
    ASSERT_FALSE(covered.IsEmpty());
    Keys(box.id, "Return");
    ASSERT_TRUE(WaitForNoDialog()) << Describe(VisibleWindows(m_display->Name()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const wxImage after = Screen("after");
    ASSERT_TRUE(after.IsOk());

    // What was white under the box (the empty image pane and the empty preview) is white
    // again: nothing else changed there.
    long white = 0;
    long stillWhite = 0;
    for (int y = covered.GetTop(); y <= covered.GetBottom(); ++y) {
        for (int x = covered.GetLeft(); x <= covered.GetRight(); ++x) {
            if (before.GetRed(x, y) != 255 || before.GetGreen(x, y) != 255 || before.GetBlue(x, y) != 255)
                continue;
            ++white;
            if (after.GetRed(x, y) == 255 && after.GetGreen(x, y) == 255 && after.GetBlue(x, y) == 255)
                ++stillWhite;
        }
    }
    ASSERT_GT(white, 1000) << "the box covered too little of the empty panes to tell";
    EXPECT_EQ(stillWhite, white);
}

} // namespace
