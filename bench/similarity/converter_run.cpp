/*
 * Runs the converter as a child process with fork and execv, reading its standard output through a
 * pipe, and repeats the run to keep the shortest wall time. RunConverter treats a start failure,
 * death by signal or any exit status other than 0 or 3 as failure and stops at the first failed
 * run.
 */
#include "converter_run.h"

#include <algorithm>
#include <chrono>
#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

namespace {
struct ProcessOutput {
    bool started = false;
    int status = -1;
    std::string out;
};

// Runs the command with its standard output read into a string; standard error is
// inherited.
ProcessOutput Capture(const std::vector<std::string>& command)
{
    ProcessOutput result;
    int pipeEnds[2];
    // If no pipe can be made, the result stays not started.
    if (pipe(pipeEnds) != 0)
        return result;
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    // The child sends its standard output into the pipe and closes both original ends; execv does
    // not search PATH, so the program needs a path, and a failed exec exits with 127.
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its write end so that read reports end of file once the child is done.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return result;
    }
    result.started = true;
    char buffer[1 << 16];
    ssize_t n;
    // Reads until end of file, retrying after interruption; any other read error ends the output
    // early.
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            result.out.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    // Waits for the child, retrying after interruption, so the exit status is collected.
    while (waitpid(child, &result.status, 0) < 0 && errno == EINTR) {
    }
    return result;
}
} // namespace

ConverterResult RunConverter(const std::string& program, const std::vector<std::string>& args,
                             const std::string& picture, int runs)
{
    std::vector<std::string> command{program};
    command.insert(command.end(), args.begin(), args.end());
    command.push_back(picture);
    ConverterResult result;
    for (int run = 0; run < std::max(runs, 1); ++run) {
        const auto start = std::chrono::steady_clock::now();
        ProcessOutput output = Capture(command);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool tooLong = output.started && WIFEXITED(output.status) && WEXITSTATUS(output.status) == 3;
        // A child that ended by a signal fails here even though it was started.
        if (!output.started || !WIFEXITED(output.status) || (WEXITSTATUS(output.status) != 0 && !tooLong)) {
            result.ok = false;
            result.problem = !output.started ? "could not start " + program
                                             : "exit status " + std::to_string(WIFEXITED(output.status)
                                                                                  ? WEXITSTATUS(output.status)
                                                                                  : -1);
            return result;
        }
        result.ok = true;
        result.lineTooLong = tooLong;
        result.text = std::move(output.out);
        // The text of the last run replaces the earlier ones, while the time keeps the minimum.
        result.seconds = run == 0 ? seconds : std::min(result.seconds, seconds);
    }
    return result;
}

std::string ConverterHelp(const std::string& program)
{
    // The exit status is ignored; only whether the child started decides between its output and an
    // empty string.
    const ProcessOutput output = Capture({program, "--help"});
    return output.started ? output.out : std::string();
}
