#include "picture/child_drawing.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/reading_stop.h"

#if defined(__SANITIZE_ADDRESS__)
#define KREVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KREVO_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The child's exit code when its work found no memory.
constexpr int kNoMemoryExit = 3;
// The child's exit code when its work threw anything else.
constexpr int kFailedExit = 4;
// How often the parent looks at the child, the stop and the clock at most: the first
// looks come quickly, as most drawings take a few milliseconds.
constexpr int kLongestLookMilliseconds = 10;

// Pages the process `statm` names (/proc/self/statm, /proc/<pid>/statm) has in its
// address space (field 0) or resident (field 1); -1 when they cannot be read. Only calls
// that are safe in a child forked from a process with threads.
long StatmPages(const char* statm, int field)
{
    const int fd = ::open(statm, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return -1;
    long value = 0;
    int at = 0;
    for (ssize_t i = 0; i < got; ++i) {
        if (text[i] == ' ') {
            if (at == field)
                return value;
            ++at;
            value = 0;
        } else if (text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
        }
    }
    return at == field ? value : -1;
}

// The child's side: limits, then the work, then _exit with what happened.
[[noreturn]] void RunChild(const PictureLimits& limits, pid_t parent, SharedMemory& shared,
                           const std::function<void(unsigned char*, size_t)>& work)
{
    // Ends with this process's thread that forked it, should that be killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(kFailedExit);
    // The libraries' complaints (a failed allocation, a panic) are not this program's
    // output; the ending signals go back to ending the process; no core file.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    }
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGPIPE})
        ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#ifndef KREVO_ADDRESS_SANITIZER
    // The address space shared with the parent at the fork costs nothing until written
    // to; the limit is on what the work adds to it. (AddressSanitizer reserves terabytes
    // of address space for itself: under it, the parent watches the child's resident
    // memory instead.)
    const long pages = StatmPages("/proc/self/statm", 0);
    if (pages < 0)
        ::_exit(kFailedExit);
    const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                         static_cast<rlim_t>(limits.maxDrawingBytes);
    const rlimit addressSpace{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &addressSpace) != 0)
        ::_exit(kFailedExit);
#endif
    // Should the parent stop looking, the child still ends a second after its time.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limits.maxDrawingTime).count();
    ::alarm(static_cast<unsigned>(std::max<long long>(1, static_cast<long long>(seconds) + 1)));
    try {
        work(shared.Data(), shared.Size());
    } catch (const std::bad_alloc&) {
        ::_exit(kNoMemoryExit);
    } catch (...) {
        ::_exit(kFailedExit);
    }
    ::_exit(0);
}

// How a child that ended by itself ended.
ChildEnd EndOf(int status)
{
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
        case 0: return ChildEnd::Finished;
        case kNoMemoryExit: return ChildEnd::MemoryLimit;
        default: return ChildEnd::Failed;
        }
    }
    if (!WIFSIGNALED(status))
        return ChildEnd::Failed;
    switch (WTERMSIG(status)) {
    case SIGALRM:
    case SIGXCPU: return ChildEnd::TimeLimit;
    // librsvg aborts, and GLib traps, when an allocation fails; the kernel kills a
    // process when the machine runs out of memory.
    case SIGABRT:
    case SIGTRAP:
    case SIGKILL: return ChildEnd::MemoryLimit;
    default: return ChildEnd::Failed;
    }
}

// Kills the child and reaps it; gives `end`.
ChildEnd Ended(pid_t child, ChildEnd end)
{
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return end;
}

} // namespace

SharedMemory::SharedMemory(size_t size) : m_size(std::max<size_t>(size, 1))
{
    void* data = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<unsigned char*>(data);
}

SharedMemory::~SharedMemory() { ::munmap(m_data, m_size); }

ChildEnd RunInChild(const PictureLimits& limits, SharedMemory& shared,
                    const std::function<void(unsigned char* shared, size_t size)>& work)
{
    const ReadingStop* stop = WatchedStop::OnThisThread();
    if (stop && stop->Stopped())
        return ChildEnd::Stopped;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::bad_alloc();
    if (child == 0)
        RunChild(limits, parent, shared, work);

    const Clock::time_point deadline = Clock::now() + limits.maxDrawingTime;
#ifdef KREVO_ADDRESS_SANITIZER
    char statm[64];
    std::snprintf(statm, sizeof statm, "/proc/%d/statm", static_cast<int>(child));
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    long residentAtStart = -1;
#endif
    int look = 1;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return EndOf(status);
        if (ended < 0 && errno != EINTR)
            return ChildEnd::Failed;
        if (stop && stop->Stopped())
            return Ended(child, ChildEnd::Stopped);
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return Ended(child, ChildEnd::TimeLimit);
#ifdef KREVO_ADDRESS_SANITIZER
        const long resident = StatmPages(statm, 1);
        if (residentAtStart < 0)
            residentAtStart = resident;
        else if (resident >= 0 && (resident - residentAtStart) * pageBytes > limits.maxDrawingBytes)
            return Ended(child, ChildEnd::MemoryLimit);
#endif
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        ::poll(nullptr, 0, static_cast<int>(std::min<long long>(look, left)));
        look = std::min(look * 2, kLongestLookMilliseconds);
    }
}
