/*
 * Parses benchmark mode specifications, separating the benchmark's own threshold setting from the
 * words passed to the converter, and inspects a parsed mode's converter arguments: whether the
 * converter's help lists each option, and what value or flag an option has.
 */
#include "bench_modes.h"

#include <cstdlib>
#include <sstream>

std::optional<BenchMode> ParseMode(const std::string& written, std::string& problem)
{
    const size_t equals = written.find('=');
    // Rejects a missing "=" and an empty name; "as-drawn=" is valid with no arguments.
    if (equals == std::string::npos || equals == 0) {
        problem = "mode '" + written + "' is not NAME=ARGS";
        return std::nullopt;
    }
    BenchMode mode;
    mode.name = written.substr(0, equals);
    std::istringstream words(written.substr(equals + 1));
    const std::string thresholdPrefix = "bench:threshold=";
    // Words are split on whitespace only, with no quoting, so an argument cannot contain a space.
    for (std::string word; words >> word;) {
        if (word.compare(0, thresholdPrefix.size(), thresholdPrefix) == 0) {
            char* end = nullptr;
            const long percent = std::strtol(word.c_str() + thresholdPrefix.size(), &end, 10);
            // Any text after the digits is rejected, so "bench:threshold=50%" fails; a repeated
            // threshold word overrides the earlier one.
            if (*end != '\0' || percent < 0 || percent > 100) {
                problem = "mode '" + mode.name + "': " + word + " needs a percentage 0..100";
                return std::nullopt;
            }
            mode.thresholdPercent = static_cast<int>(percent);
        } else if (word.compare(0, 6, "bench:") == 0) {
            problem = "mode '" + mode.name + "': unknown " + word;
            return std::nullopt;
        } else {
            mode.converterArgs.push_back(word);
        }
    }
    return mode;
}

std::vector<std::string> DefaultModes()
{
    return {"as-drawn=", "photo=--photo", "bw=--bw"};
}

std::string MissingOption(const BenchMode& mode, const std::string& help)
{
    for (const std::string& word : mode.converterArgs) {
        // Words not starting with "--", such as option values, are not checked.
        if (word.compare(0, 2, "--") != 0)
            continue;
        // The option name stops at any "=", so "--width=80" is looked up as "--width".
        const std::string option = word.substr(0, word.find('='));
        bool listed = false;
        for (size_t at = help.find(option); at != std::string::npos && !listed; at = help.find(option, at + 1)) {
            const size_t after = at + option.size();
            const char next = after < help.size() ? help[after] : ' ';
            // A match counts only when the next character does not continue an option name, so
            // "--photo" inside "--photo-mode" does not count as listed.
            listed = !(next == '-' || (next >= 'a' && next <= 'z') || (next >= '0' && next <= '9'));
        }
        if (!listed)
            return option;
    }
    return std::string();
}

int OptionValue(const BenchMode& mode, const std::string& option, int fallback)
{
    const std::vector<std::string>& args = mode.converterArgs;
    for (size_t i = 0; i < args.size(); ++i) {
        // Accepts both "--opt value" and "--opt=value"; atoi gives 0 for a value that is not a
        // number, and an option at the very end with no value is passed over.
        if (args[i] == option && i + 1 < args.size())
            return std::atoi(args[i + 1].c_str());
        if (args[i].compare(0, option.size() + 1, option + "=") == 0)
            return std::atoi(args[i].c_str() + option.size() + 1);
    }
    return fallback;
}

bool HasOption(const BenchMode& mode, const std::string& option)
{
    for (const std::string& word : mode.converterArgs) {
        // Only an exact word matches, so "--bw=1" does not count as "--bw".
        if (word == option)
            return true;
    }
    return false;
}
