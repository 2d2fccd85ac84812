// Running krevoimg-cli: reads the picture, runs the engine's conversion with the options
// as fixed settings, writes the document the window would show, and reports on the
// error stream: the status line of a finished run, a progress line on a terminal,
// problems as one line each.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include <wx/string.h>

#include "cli/command_line.h"
#include "engine/conversion_host.h"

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

// A bar and the window's working status, cut to fit `columns` - 1 characters.
std::string FormatProgressLine(const ConversionProgress& progress, int columns);

// One conversion as the options say. Returns a CliExitCode.
int RunCli(const CliOptions& options, CliStreams& io);

// Reads the arguments after the program name and answers --help, --version and usage
// errors, or runs the conversion. Returns a CliExitCode.
int RunCommandLine(const std::vector<std::string>& args, CliStreams& io);

// The whole program: starts the library without a display, keeps its assertions and log
// messages out of the way, and runs RunCommandLine on the process's streams.
int CliMain(int argc, char** argv);
