// The options of krevoimg-cli and the reading of its command line. No input or output
// happens here: the result says what to do, or names the problem with the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/run_settings.h"
#include "output/document_format.h"

extern const char kProgramName[];

// Every default is the window's start-up setting.
struct CliOptions {
    std::string imagePath;  // "-" reads standard input
    // Every IMAGE named, imagePath first; several, or a folder to write to, make a batch.
    std::vector<std::string> imagePaths;
    std::string outputDir; // --output-dir
    std::string filesFrom; // --files0-from: a file of NUL-separated picture names, "-" standard input
    // Threads fitting the picture's rows; 0: one per core.
    int workerThreads = 0;
    std::string outputPath; // empty or "-": standard output
    // Unset: from the output file's extension, else text on a terminal, else the document.
    std::optional<DocumentFormat> format;
    RunSettings settings;
    // Write box `box` (from 1) of the paste target alone, as text; 0: the whole art.
    long box = 0;
    // --dark or --no-dark; unset: as the paste target shows text.
    std::optional<bool> dark;
    // --fit-font none: Photo and Black and white fitted on the grid alone, in no font.
    bool noFontFit = false;
    // --alt: the art's description, for the page, the text and the picture; empty: none.
    std::string description;
    bool quiet = false;
};

// The format to write: the one asked for, else the output file's extension decides
// (.txt: text; .html, .htm, .xhtml: the document; .png: the picture), else text when standard output is a
// terminal, else the document.
DocumentFormat ChosenFormat(const CliOptions& options, bool outputIsTerminal);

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

// Several pictures, or a --files0-from list, and no folder to write them into: the
// problem, naming the first two `images`.
std::string NoFolderProblem(const std::vector<std::string>& images);

std::string UsageText();
std::string VersionText();
