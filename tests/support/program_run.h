// Running the built program as a separate process on a private virtual display, for the
// tests that look at the program from outside: scratch directories, the process with its
// own environment and output file, the display server, and the top-level windows on it
// (read with xwininfo and xprop).
#pragma once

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

extern char** environ;

namespace krevo_test {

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

inline bool MakeDirs(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error && std::filesystem::is_directory(path);
}

inline bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Split(const std::string& text, char separator)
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
    // `workingDirectory`: where the process starts (empty: this process's own).
    Process(const std::vector<std::string>& argv, Environment& env, const std::string& logPath,
            int passFd = -1, int passAs = -1, const std::string& workingDirectory = std::string())
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!workingDirectory.empty())
            posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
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
inline std::string RunOnDisplay(const std::string& display, const std::string& script)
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
inline std::vector<ScreenWindow> VisibleWindows(const std::string& display)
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

// Polls the windows of `display` until `done` holds for them or `timeoutMs` passes; returns
// the last windows seen.
inline std::vector<ScreenWindow> WaitForWindows(const std::string& display,
                                                const std::function<bool(const std::vector<ScreenWindow>&)>& done,
                                                int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<ScreenWindow> windows = VisibleWindows(display);
    while (!done(windows) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows = VisibleWindows(display);
    }
    return windows;
}

inline std::string Describe(const std::vector<ScreenWindow>& windows)
{
    std::string text;
    for (const ScreenWindow& w : windows)
        text += w.id + " " + w.type + " " + std::to_string(w.width) + "x" + std::to_string(w.height) + " \"" +
                w.title + "\"; ";
    return text.empty() ? "no windows" : text;
}

} // namespace krevo_test
