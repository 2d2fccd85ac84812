/*
 * Keeps each thread's watched stop in a thread-local pointer; WatchedStop saves and restores it,
 * so the scopes nest.
 */
#include "common/reading_stop.h"

namespace {

thread_local const ReadingStop* watched = nullptr;

} // namespace

WatchedStop::WatchedStop(const ReadingStop& stop) : m_before(watched) { watched = &stop; }

WatchedStop::~WatchedStop() { watched = m_before; }

const ReadingStop* WatchedStop::OnThisThread() { return watched; }
