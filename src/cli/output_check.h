// The output file named on the command line, checked before anything is read or written:
// it may not be the picture being converted, nor carry a picture format's name.
#pragma once

#include <string>

#include "cli/command_line.h"

// The problem with the output `options` name, in one line for the error stream; empty when
// there is none (standard output, or another file with a name that is not a picture's).
std::string OutputProblem(const CliOptions& options);
