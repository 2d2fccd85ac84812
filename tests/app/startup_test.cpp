// Start-up of the built program, run as a separate process on a private virtual display:
// without a "xulrunner" directory it shows its message box and ends when the box is
// closed; with one beside it or up to two levels above it opens the main window.
//
// The program's windows are read from the display with xwininfo and xprop; the box is
// closed with a Return key press sent by xdotool. A small library preloaded into the
// program writes down every dialog it shows (caption, message, style), since the
// toolkit leaves a message box with the default caption untitled on screen.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/defs.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A new directory under /tmp, removed with everything in it.
class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/krevo-startup-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

bool MakeDirs(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error && std::filesystem::is_directory(path);
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// The environment of this process with some variables replaced or removed (value null).
class Environment {
public:
    Environment(const std::vector<std::pair<std::string, const char*>>& changes)
    {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool changed = false;
            for (const auto& c : changes)
                changed = changed || c.first == name;
            if (!changed)
                m_entries.push_back(entry);
        }
        for (const auto& c : changes) {
            if (c.second)
                m_entries.push_back(c.first + "=" + c.second);
        }
        for (std::string& entry : m_entries)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    char* const* Get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

// A process started in a process group of its own; the whole group is ended when the
// object goes away.
class Process {
public:
    Process(const std::vector<std::string>& argv, Environment& env, const std::string& logPath,
            int passFd = -1, int passAs = -1)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (passFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, passFd, passAs);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&m_pid, args[0], &actions, &attr, args.data(), env.Get()) != 0)
            m_pid = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process()
    {
        if (m_pid > 0) {
            Stop();
            kill(-m_pid, SIGKILL); // helpers the program started
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Started() const { return m_pid > 0; }

    // The wait status once the process has ended, polled for up to `timeoutMs`.
    std::optional<int> WaitExit(int timeoutMs, const std::function<void()>& whileWaiting = {})
    {
        if (m_status)
            return m_status;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = status;
                return m_status;
            }
            if (Clock::now() >= deadline)
                return std::nullopt;
            if (whileWaiting)
                whileWaiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    bool Running() { return !WaitExit(0).has_value(); }

    // Asks the process group to end, then forces it.
    void Stop()
    {
        if (m_status)
            return;
        kill(-m_pid, SIGTERM);
        if (!WaitExit(3000)) {
            kill(-m_pid, SIGKILL);
            WaitExit(3000);
        }
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// A virtual X display of its own, so that every window on it belongs to the program under
// test.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const std::string& logPath)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        Environment env({});
        m_server = std::make_unique<Process>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-noreset", "-nolisten",
                                     "tcp"},
            env, logPath, fds[1], 3);
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (m_server->Started() && Clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    const std::string& Name() const { return m_name; }

private:
    std::unique_ptr<Process> m_server;
    std::string m_name;
};

// Output of a shell command run against `display`, bounded in time.
std::string RunOnDisplay(const std::string& display, const std::string& script)
{
    const std::string command = "DISPLAY=" + display + " timeout 10 sh -c '" + script + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

struct ScreenWindow {
    std::string id;
    std::string type;  // the last part of _NET_WM_WINDOW_TYPE, e.g. "DIALOG" or "NORMAL"
    std::string title; // _NET_WM_NAME
    int width = 0;
    int height = 0;
};

// The mapped top-level windows of the display.
std::vector<ScreenWindow> VisibleWindows(const std::string& display)
{
    const std::string script =
        "for w in $(xwininfo -root -children | sed -n \"s/^ *\\(0x[0-9a-f]*\\) .*/\\1/p\"); do "
        "  info=$(xwininfo -id $w) || continue; "
        "  echo \"$info\" | grep -q \"Map State: IsViewable\" || continue; "
        "  width=$(echo \"$info\" | sed -n \"s/^ *Width: //p\"); "
        "  height=$(echo \"$info\" | sed -n \"s/^ *Height: //p\"); "
        "  type=$(xprop -id $w _NET_WM_WINDOW_TYPE | sed -n \"s/.*_NET_WM_WINDOW_TYPE_//p\"); "
        "  title=$(xprop -id $w _NET_WM_NAME | sed -n \"s/^[^=]*= \\\"\\(.*\\)\\\"$/\\1/p\"); "
        "  printf \"%s\\t%s\\t%s\\t%s\\t%s\\n\" \"$w\" \"$type\" \"$width\" \"$height\" \"$title\"; "
        "done";
    std::vector<ScreenWindow> windows;
    for (const std::string& line : Split(RunOnDisplay(display, script), '\n')) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() < 4)
            continue;
        ScreenWindow w;
        w.id = f[0];
        w.type = f[1];
        w.width = std::atoi(f[2].c_str());
        w.height = std::atoi(f[3].c_str());
        w.title = f.size() > 4 ? f[4] : "";
        windows.push_back(w);
    }
    return windows;
}

std::string Describe(const std::vector<ScreenWindow>& windows)
{
    std::string text;
    for (const ScreenWindow& w : windows)
        text += w.id + " " + w.type + " " + std::to_string(w.width) + "x" + std::to_string(w.height) + " \"" +
                w.title + "\"; ";
    return text.empty() ? "no windows" : text;
}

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

    std::unique_ptr<Process> Start(const std::vector<std::string>& arguments = {})
    {
        // The probe is an ordinary library loaded ahead of everything; a sanitizer build must
        // accept it before its own runtime. Other sanitizer options are passed on unchanged.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions =
            (asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0";
        Environment env({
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
            {"XDG_CONFIG_HOME", ConfigHome().c_str()},
        });
        std::vector<std::string> argv{m_exe};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<Process>(argv, env, m_log);
    }

    // Polls the display until `done` holds for its windows or `timeoutMs` passes; returns
    // the last windows seen.
    std::vector<ScreenWindow> WaitForWindows(const std::function<bool(const std::vector<ScreenWindow>&)>& done,
                                             int timeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::vector<ScreenWindow> windows = VisibleWindows(m_display->Name());
        while (!done(windows) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            windows = VisibleWindows(m_display->Name());
        }
        return windows;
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
    // The client size of 932 x 585 (700 and the settings panel's second column of 232),
    // status bar included, and the menu bar above it (there is no window manager to add a
    // border).
    EXPECT_EQ(main.width, 932);
    EXPECT_GT(main.height, 585 + 10);
    EXPECT_LT(main.height, 585 + 50);
    EXPECT_TRUE(ReadDialogs(m_probeFile).empty()) << ReadFile(m_probeFile);
    EXPECT_TRUE(program->Running()) << Log();
}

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
    auto program = Start({picture});
    ASSERT_TRUE(program->Started());
    std::vector<ScreenWindow> windows =
        WaitForWindows([](const std::vector<ScreenWindow>& w) { return HasMain(w) || Dialog(w); }, 20000);
    ASSERT_TRUE(HasMain(windows)) << Describe(windows) << "\n" << Log();
    // Ctrl+Q, also while the picture still converts, ends the program and writes the
    // settings.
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
