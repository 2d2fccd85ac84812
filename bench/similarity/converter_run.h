// Running the command-line converter on one picture and timing it.
#pragma once

#include <string>
#include <vector>

struct ConverterResult {
    bool ok = false;
    std::string text;       // standard output
    double seconds = 0;     // wall time, best of the runs
    std::string problem;    // why it failed, when !ok
    bool lineTooLong = false; // exit status 3: a line is longer than the target takes (the text is whole)
};

// Runs `program args... picture` `runs` times (at least once) and keeps the output of
// the last run and the shortest wall time, start of the process to its end. Exit status 3
// (a line longer than the target takes) counts as done, with `lineTooLong` set.
ConverterResult RunConverter(const std::string& program, const std::vector<std::string>& args,
                             const std::string& picture, int runs);

// Standard output of `program --help` (empty when it cannot run).
std::string ConverterHelp(const std::string& program);
