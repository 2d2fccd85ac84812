// What a batch tells on the error stream, from any of its workers: on a terminal one
// progress line ("3/20 pictures, 1 failed") redrawn in place, elsewhere a line for each
// picture done; on both, every problem and warning on a line of its own, naming the
// picture.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "cli/cli_streams.h"

class BatchReport {
public:
    // `quiet`: neither the progress line nor the lines of the pictures done well.
    BatchReport(CliStreams& io, size_t total, bool quiet);

    // A picture is done. `messages`: what its run wrote on the error stream, lines starting
    // with the program's name for problems and warnings, others its status line.
    void PictureDone(const std::string& picture, const std::string& output, bool failed, const std::string& messages);
    // Ends the progress line, or sums up the failures of several pictures where there is none.
    void Finish();

private:
    void DrawProgress();
    void ClearProgress();

    CliStreams& m_io;
    const size_t m_total;
    const bool m_quiet;
    const bool m_showProgress;
    std::mutex m_mutex;
    size_t m_done = 0;
    size_t m_failed = 0;
    size_t m_drawnLength = 0;
};
