// What a run of krevoimg-cli is given to talk through, and the exit statuses it ends with.
#pragma once

#include <chrono>
#include <iosfwd>

enum CliExitCode {
    kExitSuccess = 0,
    kExitInputOutput = 1, // the picture could not be read or the document not written
    kExitUsage = 2,       // bad command line
    kExitLineTooLong = 3, // a line passed the split maximum; the text so far is written
};

struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // The progress line is drawn only on a terminal, and only during a conversion that
    // is still going progressDelay after the run began (reading the picture included),
    // so small pictures finish without it.
    bool errIsTerminal = false;
    // Without a format asked for, a terminal gets the text alone.
    bool outIsTerminal = false;
    int terminalColumns = 80;
    std::chrono::milliseconds progressDelay{250};
};
