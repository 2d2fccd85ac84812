// The progress of a run and when the host hears of it: at most once per tick interval,
// with the clock looked at only every few steps (reading it costs little next to a cell,
// but not nothing).
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/conversion_host.h"
#include "engine/run_state.h"

class ProgressTicker {
public:
    // `total`: the area of the prepared picture. `clockStride`: the clock is read at every
    // this-many-th step, unless the interval is zero, when every step ticks.
    ProgressTicker(int64_t total, std::chrono::milliseconds interval, unsigned clockStride);

    // Adds `area` to the progress and, when the interval has passed, tells `observer` the
    // progress and the counts of `state`.
    void Advance(int64_t area, const RunState& state, RunObserver& observer);

private:
    using Clock = std::chrono::steady_clock;

    ConversionProgress m_progress;
    const std::chrono::milliseconds m_interval;
    const unsigned m_clockStride;
    unsigned m_steps = 0;
    Clock::time_point m_nextTick;
};
