/*
 * Adds up a run's progress and hands it to the observer at most once per interval, reading the
 * steady clock only on every clockStride-th step.
 */
#include "engine/progress_ticker.h"

ProgressTicker::ProgressTicker(int64_t total, std::chrono::milliseconds interval, unsigned clockStride)
    : m_interval(interval), m_clockStride(clockStride), m_nextTick(Clock::now())
{
    m_progress.total = total;
}

void ProgressTicker::Advance(int64_t area, const RunState& state, RunObserver& observer)
{
    m_progress.progress += area;
    // A zero interval skips the stride, so every step reaches the clock check.
    if (m_interval.count() > 0 && ++m_steps % m_clockStride != 0)
        return;
    if (Clock::now() < m_nextTick)
        return;
    m_progress.percent = m_progress.total > 0 ? m_progress.progress * 100 / m_progress.total : 100;
    m_progress.markCount = state.markCount;
    m_progress.charCount = state.charCount;
    observer.OnTick(m_progress);
    // The next tick is set from the time after the observer returns, so time spent in OnTick does
    // not count toward the interval.
    m_nextTick = Clock::now() + m_interval;
}
