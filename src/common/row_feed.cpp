/*
 * Lets readers block until enough rows are published or the feed fails. Every change is made under
 * the mutex, so a waiter cannot miss a notify between its check and its wait.
 */
#include "common/row_feed.h"

#include <algorithm>

void RowFeed::Publish(int rows)
{
    rows = std::min(rows, m_total);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Row counts only grow; a count that is smaller or equal is dropped without waking anyone.
        if (rows <= m_ready.load(std::memory_order_relaxed))
            return;
        m_ready.store(rows, std::memory_order_release);
    }
    m_changed.notify_all();
}

void RowFeed::Fail()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failed.store(true, std::memory_order_release);
    }
    m_changed.notify_all();
}

bool RowFeed::WaitFor(int rows)
{
    // A request past the last row waits only for the last row.
    rows = std::min(rows, m_total);
    // The common case once the decoder is ahead: no lock at all.
    if (m_failed.load(std::memory_order_acquire))
        return false;
    if (m_ready.load(std::memory_order_acquire) >= rows)
        return true;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] {
        return m_failed.load(std::memory_order_relaxed) || m_ready.load(std::memory_order_relaxed) >= rows;
    });
    // Failure wins even when the rows are ready.
    return !m_failed.load(std::memory_order_relaxed);
}
