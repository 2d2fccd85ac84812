// The options of krevoimg-cli and the reading of its command line. No input or output
// happens here: the result says what to do, or names the problem with the command line.
#pragma once

#include <string>
#include <vector>

#include "engine/run_settings.h"

extern const char kProgramName[];

enum class DocumentFormat {
    Html, // the XHTML document the window shows
    Text, // the body alone, every "<br/>" turned into a newline
};

// Every default is the window's start-up setting.
struct CliOptions {
    std::string imagePath;  // "-" reads standard input
    std::string outputPath; // empty or "-": standard output
    DocumentFormat format = DocumentFormat::Html;
    RunSettings settings;
    bool quiet = false;
};

enum class CommandAction { Run, ShowHelp, ShowVersion, UsageError };

struct ParsedCommandLine {
    CommandAction action = CommandAction::UsageError;
    CliOptions options;
    // For UsageError: the problem in one line, naming the option or argument at fault.
    std::string error;
};

// Reads the arguments after the program name, left to right: the first bad value, --help
// or --version decides; unknown options and the IMAGE count are checked once all are read.
// Options take their value as the next argument or after "="; short ones also attached
// ("-oFILE") and combined ("-qo FILE"). "--" ends the options; "-" is the IMAGE standard
// input. A repeated option keeps its last value.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();
