/*
 * Steps the application's event loop in 5 ms slices, handling pending and idle events, until a
 * condition holds or a deadline passes. PumpEventsFor is that loop with a condition that only
 * watches the clock.
 */
#include "support/gui_test_util.h"

#include <chrono>
#include <thread>
#include <wx/app.h>

namespace krevo_test {

bool PumpEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void PumpEventsFor(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The extra second keeps the timeout from ending the wait before the clock condition does.
    PumpEventsUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, ms + 1000);
}

} // namespace krevo_test
