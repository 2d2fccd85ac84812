// The stop of a picture's reading: set from any thread (the window's Cancel, its Quit, a
// new reading in its place), it ends the work done for the reading in a child process at
// once (picture/child_drawing.h). The thread that reads names the stop it answers to for
// as long as a WatchedStop lives, so that the steps of a reading (the header's, the
// decoding's) find it without each being handed it.
#pragma once

#include <atomic>

class ReadingStop {
public:
    void Stop() { m_stopped.store(true, std::memory_order_release); }
    bool Stopped() const { return m_stopped.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_stopped{false};
};

// While it lives, `stop` is the stop of the work done on the thread that made it; the
// stop named before comes back when it goes.
class WatchedStop {
public:
    explicit WatchedStop(const ReadingStop& stop);
    ~WatchedStop();
    WatchedStop(const WatchedStop&) = delete;
    WatchedStop& operator=(const WatchedStop&) = delete;

    // The stop named on this thread, or null when none is.
    static const ReadingStop* OnThisThread();

private:
    const ReadingStop* m_before;
};
