// Start-up of the built program, run as a separate process on a private virtual display:
// without a "xulrunner" directory it shows its message box and ends when the box is
// closed; with one beside it or up to two levels above it opens the main window. Ending
// signals close the window as the user does, leaving no preview copy behind.
//
// The program's windows are read from the display with xwininfo and xprop; the box is
// closed with a Return key press sent by xdotool. A small library preloaded into the
// program writes down every dialog it shows (caption, message, style), since the
// toolkit leaves a message box with the default caption untitled on screen.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/image.h>

#include "support/program_run.h"

namespace {

using namespace krevo_test;

// A dialog as the preloaded probe wrote it down.
struct ShownDialog {
    std::string className;
    std::string caption;
    std::string message;
    long style = 0;
    std::string parent;
};

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<ShownDialog> ReadDialogs(const std::string& path)
{
    std::vector<ShownDialog> dialogs;
    for (const std::string& line : Split(ReadFile(path), '\n')) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() != 5)
            continue;
        dialogs.push_back({f[0], Unescape(f[1]), Unescape(f[2]), std::atol(f[3].c_str()), Unescape(f[4])});
    }
    return dialogs;
}

std::string ProgramPath()
{
    if (const char* dir = std::getenv("KREVO_BUILD_DIR"))
        return std::string(dir) + "/krevoimg";
    return "";
}

const char* const kMainTitle = "Krevo-Image Creator v1.0";

// The built program copied into a fresh tree <root>/a/b/c/krevoimg, with the given
// directories and regular files (relative to the root) and nothing else.
class StartupRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.Path().empty());
        for (const char* tool : {"Xvfb", "xwininfo", "xprop", "xdotool"}) {
            ASSERT_EQ(std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()), 0)
                << tool << " is missing (scripts/setup.sh installs it)";
        }
        const std::string source = ProgramPath();
        ASSERT_FALSE(source.empty()) << "KREVO_BUILD_DIR is not set (run through ctest)";
        ASSERT_EQ(access(source.c_str(), X_OK), 0) << source;
        m_tree = m_scratch.Path() + "/tree";
        m_exe = m_tree + "/a/b/c/krevoimg";
        ASSERT_TRUE(MakeDirs(m_tree + "/a/b/c"));
        ASSERT_TRUE(std::filesystem::copy_file(source, m_exe));
        ASSERT_EQ(chmod(m_exe.c_str(), 0755), 0);
        m_probeFile = m_scratch.Path() + "/dialogs.txt";
        m_log = m_scratch.Path() + "/program.log";
        m_display = std::make_unique<PrivateDisplay>(m_scratch.Path() + "/xvfb.log");
        ASSERT_FALSE(m_display->Name().empty()) << "could not start Xvfb: " << ReadFile(m_scratch.Path() + "/xvfb.log");
    }

    void Lay(const std::vector<const char*>& dirs, const std::vector<const char*>& files)
    {
        for (const char* d : dirs)
            ASSERT_TRUE(MakeDirs(m_tree + "/" + d)) << d;
        for (const char* f : files)
            ASSERT_TRUE(WriteFile(m_tree + "/" + f, "not a directory")) << f;
    }

    // Starts the program with `arguments`, and `extra` variables set on top of those below.
    std::unique_ptr<Process> Start(const std::vector<std::string>& arguments = {},
                                   const std::vector<std::pair<std::string, const char*>>& extra = {})
    {
        // The probe is an ordinary library loaded ahead of everything; a sanitizer build must
        // accept it before its own runtime. Other sanitizer options are passed on unchanged.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions =
            (asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0";
        const std::string configHome = ConfigHome();
        std::vector<std::pair<std::string, const char*>> variables = {
            {"DISPLAY", m_display->Name().c_str()},
            {"WAYLAND_DISPLAY", nullptr},
            {"GDK_BACKEND", "x11"},
            {"NO_AT_BRIDGE", "1"},
            {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
            {"LIBGL_ALWAYS_SOFTWARE", "1"},
            {"LD_PRELOAD", KREVO_DIALOG_PROBE_PATH},
            {"KREVO_DIALOG_PROBE_FILE", m_probeFile.c_str()},
            {"ASAN_OPTIONS", asanOptions.c_str()},
            // Settings are read and written here, never in the user's own folder.
            {"XDG_CONFIG_HOME", configHome.c_str()},
        };
        variables.insert(variables.end(), extra.begin(), extra.end());
        Environment env(variables);
        std::vector<std::string> argv{m_exe};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<Process>(argv, env, m_log);
    }

    std::vector<ScreenWindow> WaitForWindows(const std::function<bool(const std::vector<ScreenWindow>&)>& done,
                                             int timeoutMs)
    {
        return krevo_test::WaitForWindows(m_display->Name(), done, timeoutMs);
    }

    std::string ConfigHome() const { return m_scratch.Path() + "/config"; }
    std::string SettingsFile() const { return ConfigHome() + "/krevo-image-creator/settings"; }

    // What the program and the display server printed, for failure messages.
    std::string Log() const
    {
        return "display " + m_display->Name() + "\n--- program:\n" + ReadFile(m_log) + "--- Xvfb:\n" +
               ReadFile(m_scratch.Path() + "/xvfb.log");
    }

    ScratchDir m_scratch;
    std::string m_tree;
    std::string m_exe;
    std::string m_probeFile;
    std::string m_log;
    std::unique_ptr<PrivateDisplay> m_display;
};

// A tree laid around the program: directories and regular files, relative to its root.
struct Tree {
    const char* name;
    std::vector<const char*> dirs;
    std::vector<const char*> files;
};

std::string TreeName(const ::testing::TestParamInfo<Tree>& info)
{
    return info.param.name;
}

class MissingRuntimeTest : public StartupRun, public ::testing::WithParamInterface<Tree> {};

TEST_P(MissingRuntimeTest, ShowsTheMessageOnceAndEndsWhenItIsClosed)
{
    Lay(GetParam().dirs, GetParam().files);
    auto program = Start();
    ASSERT_TRUE(program->Started());

    const auto hasWindow = [](const std::vector<ScreenWindow>& w) { return !w.empty(); };
    std::vector<ScreenWindow> windows = WaitForWindows(hasWindow, 15000);
    ASSERT_EQ(windows.size(), 1u) << Describe(windows) << "\n" << Log();
    const ScreenWindow box = windows.front();
    EXPECT_EQ(box.type, "DIALOG") << Describe(windows);
    EXPECT_NE(box.title, kMainTitle);

    const std::vector<ShownDialog> dialogs = ReadDialogs(m_probeFile);
    ASSERT_EQ(dialogs.size(), 1u) << ReadFile(m_probeFile);
    const ShownDialog& d = dialogs.front();
    EXPECT_EQ(d.className, "wxMessageDialog");
    EXPECT_EQ(d.message, "Could not find xulrunner directory");
    EXPECT_EQ(d.caption, "Message");
    EXPECT_EQ(d.style & (wxOK | wxCANCEL | wxYES_NO | wxHELP), wxOK) << d.style;
    EXPECT_TRUE(d.style & wxCENTRE) << d.style;
    EXPECT_EQ(d.parent, "-");

    // The box waits for the user.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(program->Running()) << Log();

    // Return presses the box's OK button; the program then ends without another window.
    std::optional<int> status;
    std::vector<ScreenWindow> seenAfterwards;
    for (int attempt = 0; attempt < 3 && !status; ++attempt) {
        RunOnDisplay(m_display->Name(), "xdotool windowfocus --sync " + box.id + " key Return");
        status = program->WaitExit(5000, [&] {
            for (const ScreenWindow& w : VisibleWindows(m_display->Name())) {
                if (w.id != box.id)
                    seenAfterwards.push_back(w);
            }
        });
    }
    ASSERT_TRUE(status.has_value()) << "still running after Return; windows: "
                                    << Describe(VisibleWindows(m_display->Name()));
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << Log();
    EXPECT_TRUE(seenAfterwards.empty()) << Describe(seenAfterwards);
    EXPECT_EQ(ReadDialogs(m_probeFile).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, MissingRuntimeTest,
    ::testing::Values(Tree{"NothingNamedXulrunner", {}, {}},
                      // Regular files named xulrunner beside and one and two levels up; the only
                      // directory of that name is three levels up, beyond the search.
                      Tree{"FilesOnlyAndADirectoryTooFarUp",
                           {"xulrunner"},
                           {"a/b/c/xulrunner", "a/b/xulrunner", "a/xulrunner"}}),
    TreeName);

class FoundRuntimeTest : public StartupRun, public ::testing::WithParamInterface<Tree> {};

TEST_P(FoundRuntimeTest, OpensTheMainWindowAndNoMessage)
{
    Lay(GetParam().dirs, GetParam().files);
    auto program = Start();
    ASSERT_TRUE(program->Started());

    const auto hasMain = [](const std::vector<ScreenWindow>& ws) {
        for (const ScreenWindow& w : ws) {
            if (w.title == kMainTitle)
                return true;
        }
        return false;
    };
    // Waits for the main window, or stops early at a message box.
    const auto hasMainOrDialog = [&](const std::vector<ScreenWindow>& ws) {
        for (const ScreenWindow& w : ws) {
            if (w.type == "DIALOG")
                return true;
        }
        return hasMain(ws);
    };
    const std::vector<ScreenWindow> windows = WaitForWindows(hasMainOrDialog, 20000);
    ASSERT_TRUE(hasMain(windows)) << Describe(windows) << "\n" << Log();
    ASSERT_EQ(windows.size(), 1u) << Describe(windows);
    const ScreenWindow& main = windows.front();
    EXPECT_EQ(main.type, "NORMAL");
    // 932 wide (700 and the settings panel's second column of 232), status bar and menu bar
    // included (there is no window manager to add a border); higher than the 585 of old, as
    // high as the settings panel needs, and within the display's 768.
    EXPECT_EQ(main.width, 932);
    EXPECT_GT(main.height, 585);
    EXPECT_LE(main.height, 768);
    EXPECT_TRUE(ReadDialogs(m_probeFile).empty()) << ReadFile(m_probeFile);
    EXPECT_TRUE(program->Running()) << Log();
}

// What of the program's own is left in a temporary folder: names starting with "KrevoImg".
std::vector<std::string> ProgramFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("KrevoImg", 0) == 0)
            names.push_back(name);
    }
    return names;
}

// Whether the preview shows a document: its copy in the program's folder of the
// temporary folder.
bool PreviewCopyIn(const std::string& folder)
{
    std::error_code error;
    for (const std::string& name : ProgramFilesIn(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/" + name, error)) {
            if (entry.path().extension() == ".xhtml")
                return true;
        }
    }
    return false;
}

// Waits up to 30 s for the preview to show a document.
bool WaitForPreviewCopyIn(const std::string& folder)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!PreviewCopyIn(folder) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return PreviewCopyIn(folder);
}

// SIGTERM, SIGINT and SIGHUP end the program as closing its window does: the preview's
// copy of the document goes from the temporary folder and the program ends normally.
class EndingSignalTest : public StartupRun, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, RemovesThePreviewsCopyAndEndsNormally)
{
    Lay({"a/b/c/xulrunner"}, {});
    const std::string temporary = m_scratch.Path() + "/tmp";
    ASSERT_TRUE(MakeDirs(temporary));
    const std::string picture = m_scratch.Path() + "/picture.png";
    wxImage image(300, 200);
    image.SetRGB(wxRect(0, 0, 150, 100), 255, 255, 255);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
    // Opened and converted at start; its art is then shown.
    auto program = Start({picture}, {{"TMPDIR", temporary.c_str()}});
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(WaitForPreviewCopyIn(temporary)) << Describe(VisibleWindows(m_display->Name())) << "\n" << Log();

    ASSERT_EQ(kill(program->Pid(), GetParam()), 0);
    const std::optional<int> status = program->WaitExit(15000);
    ASSERT_TRUE(status.has_value()) << "still running after the signal\n" << Log();
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << Log();
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(ProgramFilesIn(temporary).empty()) << ProgramFilesIn(temporary).front();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

INSTANTIATE_TEST_SUITE_P(Places, FoundRuntimeTest,
                         ::testing::Values(Tree{"Beside", {"a/b/c/xulrunner"}, {}},
                                           Tree{"OneLevelUp", {"a/b/xulrunner"}, {}},
                                           Tree{"TwoLevelsUp", {"a/xulrunner"}, {}},
                                           // A file beside does not hide a directory above.
                                           Tree{"FileBesideDirectoryTwoUp", {"a/xulrunner"}, {"a/b/c/xulrunner"}}),
                         TreeName);

// The picture named on the command line, as a desktop's "Open with" passes it.
class PictureArgumentTest : public StartupRun {
protected:
    static bool HasMain(const std::vector<ScreenWindow>& windows)
    {
        for (const ScreenWindow& w : windows) {
            if (w.title == kMainTitle)
                return true;
        }
        return false;
    }
    static const ScreenWindow* Dialog(const std::vector<ScreenWindow>& windows)
    {
        for (const ScreenWindow& w : windows) {
            if (w.type == "DIALOG")
                return &w;
        }
        return nullptr;
    }
};

TEST_F(PictureArgumentTest, MissingPictureGivesOneBoxTitledWithTheProgramsNameAndTheWindowStays)
{
    Lay({"a/b/c/xulrunner"}, {});
    const std::string missing = m_scratch.Path() + "/no such picture.png";
    auto program = Start({missing});
    ASSERT_TRUE(program->Started());
    std::vector<ScreenWindow> windows =
        WaitForWindows([](const std::vector<ScreenWindow>& w) { return HasMain(w) && Dialog(w); }, 20000);
    ASSERT_TRUE(HasMain(windows) && Dialog(windows)) << Describe(windows) << "\n" << Log();

    const std::vector<ShownDialog> dialogs = ReadDialogs(m_probeFile);
    ASSERT_EQ(dialogs.size(), 1u) << ReadFile(m_probeFile);
    EXPECT_EQ(dialogs[0].className, "wxMessageDialog");
    EXPECT_EQ(dialogs[0].caption, "Krevo-Image Creator");
    EXPECT_EQ(dialogs[0].message, "\"" + missing + "\" does not exist.");
    EXPECT_TRUE(dialogs[0].style & wxICON_ERROR) << dialogs[0].style;

    // Closed with Return, the box leaves the main window, which goes on.
    const std::string box = Dialog(windows)->id;
    for (int attempt = 0; attempt < 3 && Dialog(VisibleWindows(m_display->Name())); ++attempt) {
        RunOnDisplay(m_display->Name(), "xdotool windowfocus --sync " + box + " key Return");
        WaitForWindows([](const std::vector<ScreenWindow>& w) { return !Dialog(w); }, 3000);
    }
    windows = VisibleWindows(m_display->Name());
    EXPECT_FALSE(Dialog(windows)) << Describe(windows);
    EXPECT_TRUE(HasMain(windows)) << Describe(windows);
    EXPECT_TRUE(program->Running()) << Log();
    EXPECT_EQ(ReadDialogs(m_probeFile).size(), 1u) << ReadFile(m_probeFile);
}

TEST_F(PictureArgumentTest, PictureIsOpenedWithoutAQuestionAndRememberedAfterQuit)
{
    Lay({"a/b/c/xulrunner"}, {});
    const std::string picture = m_scratch.Path() + "/drawing.png";
    ASSERT_TRUE(WriteFile(picture, ReadFile(std::string(KREVO_SAMPLE_PICTURE))));
    const std::string temporary = m_scratch.Path() + "/tmp";
    ASSERT_TRUE(MakeDirs(temporary));
    auto program = Start({picture}, {{"TMPDIR", temporary.c_str()}});
    ASSERT_TRUE(program->Started());
    std::vector<ScreenWindow> windows =
        WaitForWindows([](const std::vector<ScreenWindow>& w) { return HasMain(w) || Dialog(w); }, 20000);
    ASSERT_TRUE(HasMain(windows)) << Describe(windows) << "\n" << Log();
    // The picture is read on a thread of its own: its art in the preview shows that it
    // opened. Ctrl+Q then ends the program and writes the settings.
    ASSERT_TRUE(WaitForPreviewCopyIn(temporary)) << Describe(VisibleWindows(m_display->Name())) << "\n" << Log();
    std::string main;
    for (const ScreenWindow& w : windows) {
        if (w.title == kMainTitle)
            main = w.id;
    }
    std::optional<int> status;
    for (int attempt = 0; attempt < 3 && !status; ++attempt) {
        RunOnDisplay(m_display->Name(), "xdotool windowfocus --sync " + main + " key ctrl+q");
        status = program->WaitExit(10000);
    }
    ASSERT_TRUE(status.has_value()) << "still running after Ctrl+Q; " << Describe(VisibleWindows(m_display->Name()));
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << Log();
    EXPECT_TRUE(ReadDialogs(m_probeFile).empty()) << ReadFile(m_probeFile);
    // Only a picture that opened enters the recent files.
    const std::string settings = ReadFile(SettingsFile());
    EXPECT_NE(settings.find("file1=" + picture), std::string::npos) << settings;
}

} // namespace
