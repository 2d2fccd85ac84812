// The window program's command line: besides the library's own options, the picture to
// open and convert at start-up (the desktop entry passes the file it was asked to open).
#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

class wxCmdLineParser;

// Adds the picture parameter (optional; only the first of several is opened).
void DescribePictureParameter(wxCmdLineParser& parser);

// The picture named on the parsed command line, made absolute against `workingFolder`;
// empty when none.
wxString PictureArgument(const wxCmdLineParser& parser, const wxString& workingFolder);

// What the program prints for --help (or -h) and --version among its arguments (before a
// "--"): answered before the window toolkit starts, so that they work without a display.
// Nothing for any other command line.
std::optional<std::string> EarlyAnswer(int argc, char** argv);
