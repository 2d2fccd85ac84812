#include "cli/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char kProgramName[] = "krevoimg-cli";

namespace {

const char kVersion[] = "1.0";

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// A whole number in [minimum, maximum], written as optional sign and decimal digits.
// Returns the problem, or an empty string with `value` set.
std::string ReadNumber(const std::string& option, const std::string& text, const SettingRange& range, long& value)
{
    const std::string shown = std::to_string(range.minimum) + ".." + std::to_string(range.maximum);
    size_t digitsStart = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digitsOnly = text.size() > digitsStart;
    for (size_t i = digitsStart; i < text.size(); ++i)
        digitsOnly = digitsOnly && text[i] >= '0' && text[i] <= '9';
    if (!digitsOnly)
        return option + ": " + Quoted(text) + " is not a whole number (expected " + shown + ")";
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < range.minimum || parsed > range.maximum)
        return option + ": " + text + " is out of range " + shown;
    value = static_cast<long>(parsed);
    return std::string();
}

using Apply = std::string (*)(CliOptions& options, const std::string& option, const std::string& value);

struct OptionEntry {
    const char* longName; // with its leading dashes
    char shortName;       // 0: none
    bool takesValue;
    Apply apply; // returns the problem with the value, or an empty string
};

const OptionEntry kOptions[] = {
    {"--output", 'o', true,
     [](CliOptions& o, const std::string& option, const std::string& value) {
         if (value.empty())
             return option + ": the file name is empty";
         o.outputPath = value;
         return std::string();
     }},
    {"--format", 0, true,
     [](CliOptions& o, const std::string& option, const std::string& value) {
         if (value == "html")
             o.format = DocumentFormat::Html;
         else if (value == "text")
             o.format = DocumentFormat::Text;
         else
             return option + ": " + Quoted(value) + " is not a format (expected html or text)";
         return std::string();
     }},
    {"--tint", 0, true,
     [](CliOptions& o, const std::string& option, const std::string& value) {
         long position = 0;
         std::string problem = ReadNumber(option, value, kTintRange, position);
         if (problem.empty())
             o.settings.tintThreshold = TintThresholdForPosition(static_cast<int>(position));
         return problem;
     }},
    {"--width", 0, true,
     [](CliOptions& o, const std::string& option, const std::string& value) {
         long slider = 0;
         std::string problem = ReadNumber(option, value, kGridRange, slider);
         if (problem.empty())
             o.settings.widthSlider = static_cast<int>(slider);
         return problem;
     }},
    {"--height", 0, true,
     [](CliOptions& o, const std::string& option, const std::string& value) {
         long slider = 0;
         std::string problem = ReadNumber(option, value, kGridRange, slider);
         if (problem.empty())
             o.settings.heightSlider = static_cast<int>(slider);
         return problem;
     }},
    {"--fill", 0, true,
     [](CliOptions& o, const std::string& option, const std::string& value) {
         if (const FillChoice* choice = FindFillChoice(value)) {
             o.settings.fillChar = choice->character;
             return std::string();
         }
         return option + ": " + Quoted(value) + " is not a fill (expected dot, nbsp, minus or comma)";
     }},
    {"--block", 0, false,
     [](CliOptions& o, const std::string&, const std::string&) {
         o.settings.blockMode = true;
         return std::string();
     }},
    {"--no-border", 0, false,
     [](CliOptions& o, const std::string&, const std::string&) {
         o.settings.border = false;
         return std::string();
     }},
    {"--blur", 0, false,
     [](CliOptions& o, const std::string&, const std::string&) {
         o.settings.blur = true;
         return std::string();
     }},
    {"--split", 0, true,
     [](CliOptions& o, const std::string& option, const std::string& value) {
         long maximum = 0;
         std::string problem = ReadNumber(option, value, kSplitRange, maximum);
         if (problem.empty()) {
             o.settings.splitLines = true;
             o.settings.splitMaximum = maximum;
         }
         return problem;
     }},
    {"--no-speed", 0, false,
     [](CliOptions& o, const std::string&, const std::string&) {
         o.settings.speedMode = false;
         return std::string();
     }},
    {"--quiet", 'q', false,
     [](CliOptions& o, const std::string&, const std::string&) {
         o.quiet = true;
         return std::string();
     }},
    // --help and --version are answered by the parser itself.
    {"--help", 'h', false, nullptr},
    {"--version", 0, false, nullptr},
};

const OptionEntry* FindLong(const std::string& name)
{
    for (const OptionEntry& option : kOptions) {
        if (name == option.longName)
            return &option;
    }
    return nullptr;
}

const OptionEntry* FindShort(char letter)
{
    for (const OptionEntry& option : kOptions) {
        if (option.shortName != 0 && option.shortName == letter)
            return &option;
    }
    return nullptr;
}

ParsedCommandLine Problem(std::string text)
{
    ParsedCommandLine result;
    result.action = CommandAction::UsageError;
    result.error = std::move(text);
    return result;
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine result;
    CliOptions& options = result.options;
    std::vector<std::string> images;
    bool optionsEnded = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            images.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        const OptionEntry* option = nullptr;
        std::string shown; // the option as the user wrote it, for messages
        bool hasValue = false;
        std::string value;
        if (arg.compare(0, 2, "--") == 0) {
            const size_t equals = arg.find('=');
            shown = arg.substr(0, equals);
            option = FindLong(shown);
            if (equals != std::string::npos) {
                hasValue = true;
                value = arg.substr(equals + 1);
            }
        } else {
            shown = arg.substr(0, 2);
            option = FindShort(arg[1]);
            if (arg.size() > 2) {
                // Only an option with a value may have text attached ("-oFILE").
                if (option == nullptr || !option->takesValue)
                    return Problem("unknown option " + Quoted(arg));
                hasValue = true;
                value = arg.substr(2);
            }
        }
        if (option == nullptr)
            return Problem("unknown option " + Quoted(shown));

        if (!option->takesValue && hasValue)
            return Problem(shown + " takes no value");
        if (option->takesValue && !hasValue) {
            if (i + 1 >= args.size())
                return Problem(shown + " needs a value");
            value = args[++i];
        }

        if (option->apply == nullptr) {
            result.action =
                std::strcmp(option->longName, "--help") == 0 ? CommandAction::ShowHelp : CommandAction::ShowVersion;
            return result;
        }
        std::string problem = option->apply(options, shown, value);
        if (!problem.empty())
            return Problem(std::move(problem));
    }

    if (images.empty())
        return Problem("missing IMAGE: name the picture to convert, or '-' to read it from standard input");
    if (images.size() > 1)
        return Problem("more than one IMAGE: " + Quoted(images[0]) + " and " + Quoted(images[1]));
    options.imagePath = images[0];
    result.action = CommandAction::Run;
    return result;
}

std::string UsageText()
{
    return std::string("Usage: ") + kProgramName + " [OPTIONS] IMAGE\n" +
           "Turns a picture into Krevo text art: text made of Unicode combining marks.\n"
           "IMAGE is a picture file (PNG, JPEG, GIF, BMP, TIFF, ...) or '-' for standard input;\n"
           "its format is found from its bytes.\n"
           "\n"
           "  -o, --output FILE      write the document to FILE (default: standard output)\n"
           "      --format html|text html (default): the XHTML document the window shows;\n"
           "                         text: the text art alone, one line per row\n"
           "      --tint N           number of Krevos (tint), 25..35 as the slider\n"
           "                         (default: the window's start-up setting)\n"
           "      --width N          grid width 90..180, as the slider (default 180)\n"
           "      --height N         grid height 90..180, as the slider (default 180)\n"
           "      --fill dot|nbsp|minus|comma\n"
           "                         character for empty space (default dot)\n"
           "      --block            Block Mode: keep the fill at the line ends\n"
           "      --no-border        do not add the 10 px white border\n"
           "      --blur             blur the picture first (for very thin lines)\n"
           "      --split N          split into boxes of at most N characters (0..999999999)\n"
           "      --no-speed         turn off \"Improve speed (lower quality)\"\n"
           "  -q, --quiet            no status line\n"
           "  -h, --help             show this help and exit\n"
           "      --version          show the version and exit\n"
           "\n"
           "The status line and problems go to standard error. Exit status: 0 done,\n"
           "1 the picture or the output could not be read or written, 2 bad command line,\n"
           "3 a line is longer than the --split maximum (the text so far is written).\n";
}

std::string VersionText()
{
    return std::string(kProgramName) + " " + kVersion + "\n";
}
