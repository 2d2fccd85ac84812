#include "output/replacing_file.h"

#include <cerrno>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/shown_name.h"

namespace {

// The temporary files to remove when a signal ends the process: one a file being
// written, several when several threads write at once. A slot is Free, Reserved while
// its file is being made, Held while the file exists, or Removing once a signal handler
// took it; the handler takes a slot only by a compare-and-swap, so a path is never
// rewritten under it, and an owner that finds its slot taken leaves it to the dying
// process.
constexpr int kPendingSlots = 64;
enum SlotState : int { kFree, kReserved, kHeld, kRemoving };
struct PendingSlot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX + 1];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");
PendingSlot g_pending[kPendingSlots];

// Guards the installing and restoring of the handlers (never taken by a handler).
std::mutex g_handlersMutex;
int g_trackedCount = 0; // under g_handlersMutex

// Every signal whose default action ends the process and that a handler may catch: the
// temporary file goes with the process however it ends, short of SIGKILL.
const int kTerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                                   SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
                                   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
constexpr int kMostSignals = 128;
int g_cleanupSignals[kMostSignals];
int g_cleanupSignalCount = 0;
struct sigaction g_previous[kMostSignals];

// The terminating signals, the real-time ones included (their number is known only when
// the program runs).
void ListCleanupSignals()
{
    if (g_cleanupSignalCount > 0)
        return;
    for (int signal : kTerminatingSignals)
        g_cleanupSignals[g_cleanupSignalCount++] = signal;
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && g_cleanupSignalCount < kMostSignals; ++signal)
        g_cleanupSignals[g_cleanupSignalCount++] = signal;
}

void RemovePendingAndReraise(int signal)
{
    for (PendingSlot& slot : g_pending) {
        int held = kHeld;
        if (slot.state.compare_exchange_strong(held, kRemoving))
            ::unlink(slot.path);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A slot for a temporary file about to be made, with the handlers installed; -1 when
// none is free.
int ReservePending()
{
    const std::lock_guard<std::mutex> lock(g_handlersMutex);
    for (int i = 0; i < kPendingSlots; ++i) {
        int free = kFree;
        if (!g_pending[i].state.compare_exchange_strong(free, kReserved))
            continue;
        if (g_trackedCount++ == 0) {
            ListCleanupSignals();
            struct sigaction action {};
            action.sa_handler = RemovePendingAndReraise;
            sigemptyset(&action.sa_mask);
            for (int s = 0; s < g_cleanupSignalCount; ++s)
                ::sigaction(g_cleanupSignals[s], &action, &g_previous[s]);
        }
        return i;
    }
    return -1;
}

// From now on the handlers remove `path`.
void HoldPending(int slotIndex, const std::string& path)
{
    PendingSlot& slot = g_pending[slotIndex];
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(kHeld);
}

void ForgetPending(int slotIndex)
{
    const std::lock_guard<std::mutex> lock(g_handlersMutex);
    int state = g_pending[slotIndex].state.load();
    if (state != kRemoving)
        g_pending[slotIndex].state.compare_exchange_strong(state, kFree);
    if (--g_trackedCount == 0) {
        for (int s = 0; s < g_cleanupSignalCount; ++s)
            ::sigaction(g_cleanupSignals[s], &g_previous[s], nullptr);
    }
}

std::string Quoted(const std::string& name)
{
    return "'" + ShownName(name) + "'";
}

// The file a path ends at: a symbolic link to an existing file resolves to that file.
std::string FollowLink(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path; // a dangling link is replaced like a file
    std::string result(resolved);
    std::free(resolved);
    return result;
}

mode_t CreationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int CreateTemporary(std::string& pathTemplate)
{
    std::vector<char> buffer(pathTemplate.begin(), pathTemplate.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0)
        pathTemplate.assign(buffer.data());
    return fd;
}

// Makes the temporary file from `pathTemplate` and hands it to the signal handlers
// (`slot`, -1 when it could not be), with the ending signals held back on this thread
// meanwhile, so that none comes between the file and its tracking.
int CreateTracked(std::string& pathTemplate, int& slot)
{
    slot = pathTemplate.size() <= PATH_MAX ? ReservePending() : -1;
    sigset_t held;
    sigset_t previous;
    sigfillset(&held);
    for (const int synchronous : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS})
        sigdelset(&held, synchronous);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous);
    const int fd = CreateTemporary(pathTemplate);
    const int error = errno;
    if (fd >= 0 && slot >= 0)
        HoldPending(slot, pathTemplate);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0 && slot >= 0) {
        ForgetPending(slot);
        slot = -1;
    }
    errno = error;
    return fd;
}

} // namespace

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::Fail(const std::string& reason)
{
    m_error = "cannot write " + Quoted(m_path) + ": " + reason;
    return false;
}

void ReplacingFile::CloseQuietly()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool ReplacingFile::Open(const std::string& path)
{
    Discard();
    m_error.clear();
    m_path = path;
    m_target = FollowLink(path);
    m_inPlace = false;

    struct stat info {};
    const bool exists = ::stat(m_target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return Fail("it is a directory");
    if (exists && !S_ISREG(info.st_mode)) {
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0)
            return Fail(std::strerror(errno));
        m_inPlace = true;
        return true;
    }

    const size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    std::string temporary = (slash == std::string::npos ? std::string("./") : folder) + "." + name + ".XXXXXX";
    m_fd = CreateTracked(temporary, m_trackedSlot);
    if (m_fd < 0 && errno == ENAMETOOLONG) {
        temporary = (slash == std::string::npos ? std::string("./") : folder) + ".krevoimg-XXXXXX";
        m_fd = CreateTracked(temporary, m_trackedSlot);
    }
    if (m_fd < 0) {
        const int error = errno;
        // The file is written beside its target: a folder that cannot be written is the
        // problem even when the file itself could be.
        if (error == EACCES || error == EPERM || error == EROFS) {
            const std::string shown = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash);
            return Fail("the folder " + Quoted(shown.empty() ? std::string("/") : shown) +
                        " cannot be written (" + std::strerror(error) + ")");
        }
        return Fail(std::strerror(error));
    }
    m_temporary = temporary;
    // The document gets the permissions of the file it replaces, or those of a new file.
    ::fchmod(m_fd, exists ? (info.st_mode & 07777) : CreationMode());
    return true;
}

bool ReplacingFile::Write(const char* data, size_t size)
{
    if (m_fd < 0)
        return Fail("the file is not open");
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            Discard();
            return Fail(std::strerror(error));
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool ReplacingFile::Commit()
{
    if (m_fd < 0)
        return Fail("the file is not open");
    if (m_inPlace) {
        const int closed = ::close(m_fd);
        m_fd = -1;
        return closed == 0 || Fail(std::strerror(errno));
    }
    // Flushed to the disk before the rename, so the path never names an incomplete file.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        Discard();
        return Fail(std::strerror(error));
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0 || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        Discard();
        return Fail(std::strerror(error));
    }
    m_temporary.clear();
    Untrack();
    return true;
}

void ReplacingFile::Discard()
{
    CloseQuietly();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        Untrack();
    }
}

void ReplacingFile::Untrack()
{
    if (m_trackedSlot >= 0)
        ForgetPending(m_trackedSlot);
    m_trackedSlot = -1;
}
