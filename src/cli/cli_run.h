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

#include "cli/cli_streams.h"
#include "cli/command_line.h"
#include "engine/conversion_host.h"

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
