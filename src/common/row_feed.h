// Rows of a picture that arrive while it is used: a decoder fills the picture from the
// top on one thread and announces how many rows are final; readers on other threads wait
// for the rows they need. The decoder may also give up, which wakes every reader.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

class RowFeed {
public:
    explicit RowFeed(int totalRows) : m_total(totalRows) {}
    RowFeed(const RowFeed&) = delete;
    RowFeed& operator=(const RowFeed&) = delete;

    int TotalRows() const { return m_total; }

    // Decoder side: rows [0, rows) are written and will not change again. Never lowers the
    // count. Announcing all rows ends the feed.
    void Publish(int rows);
    // Decoder side: the picture cannot be finished; readers stop waiting.
    void Fail();

    // Waits until rows [0, rows) are final (rows past the total count as the total).
    // Returns false, at once or when it happens, if the decoder gave up.
    bool WaitFor(int rows);
    // Waits until every row is final; false when the decoder gave up.
    bool WaitForAll() { return WaitFor(m_total); }

    bool Failed() const { return m_failed.load(std::memory_order_acquire); }
    // Rows announced as final so far, for a progress display; does not wait.
    int ReadyRows() const { return m_ready.load(std::memory_order_acquire); }

private:
    const int m_total;
    std::atomic<int> m_ready{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
