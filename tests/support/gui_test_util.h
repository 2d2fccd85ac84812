// Helpers for tests that drive real windows.
#pragma once

#include <functional>

namespace krevo_test {

// Runs pending events until `done` returns true or `timeoutMs` passes.
// Returns the last value of `done`.
bool PumpEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Runs pending events for about `ms` milliseconds.
void PumpEventsFor(int ms);

} // namespace krevo_test
