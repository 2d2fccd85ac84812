// The modes the similarity benchmark compares, each a name and the converter arguments
// it adds, written NAME=ARGS (arguments separated by spaces). One argument is the
// benchmark's own: "bench:threshold=P" makes the picture black and white at P % luma
// before it is converted (what a threshold option would do, for binaries without one).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct BenchMode {
    std::string name;
    std::vector<std::string> converterArgs; // passed to the converter
    std::optional<int> thresholdPercent;    // bench:threshold=P
};

// Parses NAME=ARGS; nullopt with `problem` set when malformed.
std::optional<BenchMode> ParseMode(const std::string& written, std::string& problem);

// as-drawn (no arguments), photo (--photo) and bw (--bw).
std::vector<std::string> DefaultModes();

// The first converter option of the mode (a word starting with "--") that `help` does
// not list, or an empty string when the converter takes them all.
std::string MissingOption(const BenchMode& mode, const std::string& help);

// The value after `option` in the mode's arguments, or `fallback`.
int OptionValue(const BenchMode& mode, const std::string& option, int fallback);
bool HasOption(const BenchMode& mode, const std::string& option);
