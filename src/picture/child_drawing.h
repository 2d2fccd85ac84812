// Work on a picture whose cost its header cannot tell (parsing and drawing an SVG
// document, decoding a HEIF grid), done in a child process forked for it so that it ends
// within the drawing limits (picture_limits.h) whatever the file holds:
//   memory: the child's address space may grow by at most maxDrawingBytes beyond what it
//     shares with this process when it starts (RLIMIT_AS); a library that then finds no
//     memory fails, or ends the child;
//   time: the child is killed once it has run maxDrawingTime;
//   stop: the child is killed as soon as the stop of the calling thread's reading is set
//     (reading_stop.h), so that Cancel, Quit and SIGTERM do not wait for it.
// The child writes its result into memory shared with this process, sized by the caller
// from what the header has already checked, and ends without running destructors or
// flushing anything of this process's. Nothing else passes between them.
//
// A child forked from a process with other threads may only do what its work needs: the
// libraries called there (librsvg, cairo, libheif, wxImage's memory) start from the state
// this process left them in, and their types and plugins are made ready here first (the
// header is read before the drawing). A lock another thread held at the fork would keep
// the child waiting: the time limit then ends it.
#pragma once

#include <cstddef>
#include <functional>

#include "picture/picture_limits.h"

// Zeroed memory shared with the child processes forked while it lives.
class SharedMemory {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit SharedMemory(size_t size);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

// How work in a child ended.
enum class ChildEnd {
    Finished,    // the work returned: its result is in the shared memory
    MemoryLimit, // it needed more memory than maxDrawingBytes
    TimeLimit,   // it ran longer than maxDrawingTime
    Stopped,     // the reading's stop was set
    Failed,      // it threw something other than std::bad_alloc, or ended by a fault
};

// Runs `work` in a child process under `limits`; `work` writes its result into `shared`.
// Returns when the child has ended and is reaped. Throws std::bad_alloc when no process
// can be started.
ChildEnd RunInChild(const PictureLimits& limits, SharedMemory& shared,
                    const std::function<void(unsigned char* shared, size_t size)>& work);
