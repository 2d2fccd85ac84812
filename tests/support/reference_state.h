// The run state that the engine's reference readings (the literal cell fitting and
// conversion loop) and the tests that drive the engine directly read and write: one for
// each test program, reset between cases.
#pragma once

#include "engine/run_state.h"

inline RunState referenceState;

// Every field back to its start value.
inline void ResetReferenceState()
{
    referenceState = RunState();
}
