/*
 * Reads the command line into CliOptions and writes the help and version texts. Each option is one
 * OptionEntry, whose handler checks and applies its value, and the same table both registers the
 * options with CLI11 and lays out the help. CLI11 runs a handler as soon as it reads the option. A
 * handler ends the reading by throwing Stop, so the first usage problem, --help or --version
 * decides the result. After the reading, ParseCommandLine adds the words after "--" as pictures,
 * rejects unknown options and clashing settings, and settles the inverted reading and the font
 * fit.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <sstream>

// CLI11 splits the words (combined short options "-qo FILE", "--opt=value", "-oFILE", "--")
// and needs no wx types. Every value is read and checked by the handlers below, as CLI11
// meets it, so the messages are ours and the first problem, --help or --version decides.
#include <CLI/CLI.hpp>

#include "cli/frame_options.h"
#include "common/shown_name.h"
#include "picture/format_table.h"

// Names the program in every message, in the usage text and in the version line.
const char kProgramName[] = "krevoimg-cli";

namespace {

const char kVersion[] = KREVO_VERSION;

// Thrown by a handler to end the reading: the problem with the command line, or the
// answer to --help or --version.
struct Stop {
    // ShowHelp, ShowVersion or UsageError; error is empty for the first two.
    CommandAction action;
    std::string error;
};

// Never returns: the throw unwinds through CLI11's parse to ParseCommandLine, which turns it into
// a UsageError result.
[[noreturn]] void Fail(std::string problem)
{
    throw Stop{CommandAction::UsageError, std::move(problem)};
}

// Words of the command line in messages: file names and values alike, shown as file
// names are (any bytes may be in them).
std::string Quoted(const std::string& text)
{
    return "'" + ShownName(text) + "'";
}

std::string RangeText(const SettingRange& range)
{
    // For example, a range from 1 to 999999999 reads "1..999999999".
    return std::to_string(range.minimum) + ".." + std::to_string(range.maximum);
}

// "a|b|c" in the help, "a, b or c" in messages.
std::string Joined(const std::vector<std::string>& names, const std::string& separator, const std::string& last)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? last : separator) + names[i];
    return text;
}

struct FormatChoice {
    const char* name;
    DocumentFormat format;
    const char* help;
};

// The first is the default.
const FormatChoice kFormatChoices[] = {
    {"html", DocumentFormat::Html, "the XHTML document the window shows"},
    {"text", DocumentFormat::Text, "the text art alone, one line per row"},
    {"png", DocumentFormat::Png, "the art drawn as a PNG picture, as the paste target shows it"},
};

std::string FormatHelp()
{
    std::string help;
    for (const FormatChoice& choice : kFormatChoices) {
        // For the first entry help is still empty after the separator, so only the first choice is
        // marked "(default)". Later choices are joined by ";" and a line break.
        help += help.empty() ? "" : ";\n";
        help += choice.name + std::string(help.empty() ? " (default): " : ": ") + choice.help;
    }
    return help;
}

std::vector<std::string> FormatNames()
{
    // Built from the same table as the help, so the value name "html|text|png" and the list in
    // messages follow the table's order.
    std::vector<std::string> names;
    for (const FormatChoice& choice : kFormatChoices)
        names.push_back(choice.name);
    return names;
}

std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const PasteTarget& target : kPasteTargets)
        names.push_back(target.name);
    return names;
}

std::vector<std::string> FontProfileNames()
{
    std::vector<std::string> names;
    for (const FontProfileSetting& profile : kFontProfileSettings)
        names.push_back(profile.name);
    return names;
}

// The boxes --box can name.
constexpr SettingRange kBoxRange{1, 999999999};

std::vector<std::string> FillNames()
{
    std::vector<std::string> names;
    for (const FillChoice& choice : kFillChoices)
        names.push_back(choice.name);
    return names;
}

// A whole number in `range`, written as optional sign and decimal digits; `text` is not empty.
long ReadNumber(const std::string& option, const std::string& text, const SettingRange& range)
{
    // A sign is allowed only as the first character. "+" or "-" alone fails as not a whole number,
    // as do "1.5" and "12-3".
    const size_t digitsStart = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digitsOnly = text.size() > digitsStart;
    for (size_t i = digitsStart; i < text.size(); ++i)
        digitsOnly = digitsOnly && text[i] >= '0' && text[i] <= '9';
    if (!digitsOnly)
        Fail(option + ": " + Quoted(text) + " is not a whole number (expected " + RangeText(range) + ")");
    // errno is cleared so that ERANGE can only come from this strtoll. A value too large for long
    // long gets the same out-of-range message as one outside `range`.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < range.minimum || parsed > range.maximum)
        Fail(option + ": " + text + " is out of range " + RangeText(range));
    return static_cast<long>(parsed);
}

// A number from `minimum` to `maximum`, written as optional sign, digits and at most one
// decimal point; `text` is not empty.
double ReadDecimal(const std::string& option, const std::string& text, double minimum, double maximum)
{
    std::ostringstream range;
    // The range is shown with one decimal, so a maximum of 5 prints as "5.0".
    range << std::fixed << std::setprecision(1) << minimum << ".." << maximum;
    const size_t digitsStart = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // The text needs at least one digit and at most one point. So ".", "1.2.3" and "1e3" fail,
    // while "1.", ".5" and "-0.5" go on to strtod.
    bool written = text.size() > digitsStart && text.find_first_of("0123456789") != std::string::npos &&
                   std::count(text.begin(), text.end(), '.') <= 1;
    for (size_t i = digitsStart; i < text.size(); ++i)
        written = written && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.');
    if (!written)
        Fail(option + ": " + Quoted(text) + " is not a number (expected " + range.str() + ")");
    const double parsed = std::strtod(text.c_str(), nullptr);
    if (!(parsed >= minimum && parsed <= maximum))
        Fail(option + ": " + text + " is out of range " + range.str());
    return parsed;
}

// Sets what the option says, or fails naming `option` (its long name) and the value.
using Apply = std::function<void(CliOptions& o, const std::string& option, const std::string& value)>;

// One row of the option table, used both to register the option with CLI11 and to print its help
// line.
struct OptionEntry {
    char shortName;        // 0: none
    std::string longName;  // with its leading dashes
    std::string valueName; // empty: a flag
    std::string help;      // a '\n' starts another line
    Apply apply;           // never given an empty value
};

std::vector<OptionEntry> OptionEntries()
{
    // Width and height share one range and one start value, so their help text is built once.
    const std::string gridHelp = RangeText(kGridRange) + ", as the slider (default " + std::to_string(kGridStart) + ")";
    // Built afresh for each parse and each help text; the order here is the order of the help.
    return {
        {'o', "--output", "FILE", "write the document to FILE (default: standard output)",
         [](CliOptions& o, const std::string&, const std::string& value) { o.outputPath = value; }},
        {0, "--output-dir", "DIR", "write one file per picture into DIR (also -o DIR/)",
         [](CliOptions& o, const std::string&, const std::string& value) { o.outputDir = value; }},
        {0, "--files0-from", "FILE", "convert the pictures named in FILE, NUL-separated ('-': standard input)",
         [](CliOptions& o, const std::string&, const std::string& value) { o.filesFrom = value; }},
        {0, "--format", Joined(FormatNames(), "|", "|"), FormatHelp(),
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // Names are matched exactly, so "HTML" is refused with the list "html, text or png".
             for (const FormatChoice& choice : kFormatChoices) {
                 if (value == choice.name) {
                     o.format = choice.format;
                     return;
                 }
             }
             Fail(option + ": " + Quoted(value) + " is not a format (expected " + Joined(FormatNames(), ", ", " or ") +
                  ")");
         }},
        {0, "--alt", "TEXT",
         "a description of the art for those who cannot see it: the document's label\n"
         "and text, the text's last line, the picture's Description",
         [](CliOptions& o, const std::string&, const std::string& value) { o.description = value; }},
        {0, "--tint", "N",
         "number of Krevos (tint), " + RangeText(kTintRange) +
             " as the slider\n(default: the window's start-up setting)",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // The slider position is checked against the tint range first, then turned into the
             // threshold the settings hold.
             o.settings.tintThreshold =
                 TintThresholdForPosition(static_cast<int>(ReadNumber(option, value, kTintRange)));
         }},
        {0, "--width", "N", "grid width " + gridHelp,
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.gridWidth = static_cast<int>(ReadNumber(option, value, kGridRange));
         }},
        {0, "--height", "N", "grid height " + gridHelp,
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.gridHeight = static_cast<int>(ReadNumber(option, value, kGridRange));
         }},
        {0, "--fill", Joined(FillNames(), "|", "|"),
         std::string("character for empty space (default ") + kFillChoices[0].name + ")",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // An unknown name gives null and fails with every fill name listed.
             const FillChoice* choice = FindFillChoice(value);
             if (choice == nullptr)
                 Fail(option + ": " + Quoted(value) + " is not a fill (expected " + Joined(FillNames(), ", ", " or ") +
                      ")");
             o.settings.fillChar = choice->character;
         }},
        {0, "--block", "", "Block Mode: keep the fill at the line ends",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.blockMode = true; }},
        {0, "--no-border", "", "do not add the 10 px white border",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.border = false; }},
        {0, "--blur", "", "blur the picture first (for very thin lines)",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.blur = true; }},
        {0, "--split", "N", "split into boxes of at most N characters (" + RangeText(kSplitRange) + ")",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // A split maximum also turns splitting on. --target together with --split is refused
             // after the reading.
             o.settings.splitMaximum = ReadNumber(option, value, kSplitRange);
             o.settings.splitLines = true;
         }},
        {0, "--no-speed", "", "turn off \"Improve speed (lower quality)\"",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.speedMode = false; }},
        {0, "--photo", "", "Photo: marks chosen to keep the picture's grey tones",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.reading = PictureReading::Photo; }},
        {0, "--detail", "N",
         "Photo with detail N, " + RangeText(kDetailRange) + ": fewer characters to more tone\n(default " +
             std::to_string(kDetailStart) + ")",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // Giving a detail also picks Photo, so --detail alone is enough.
             o.settings.detail = static_cast<int>(ReadNumber(option, value, kDetailRange));
             o.settings.reading = PictureReading::Photo;
         }},
        {0, "--bw", "", "Black and white: the picture split at a threshold taken from it,\nthen read as drawn",
         [](CliOptions& o, const std::string&, const std::string&) {
             // --bw resets the threshold to automatic, and handlers run in command-line order. So
             // "--threshold 40 --bw" ends automatic, while "--bw --threshold 40" keeps 40.
             o.settings.reading = PictureReading::BlackAndWhite;
             o.settings.threshold = kAutomaticThreshold;
         }},
        {0, "--threshold", "P",
         "Black and white, split at P % of full white (" + RangeText(kThresholdRange) + ")",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.threshold = static_cast<int>(ReadNumber(option, value, kThresholdRange));
             o.settings.reading = PictureReading::BlackAndWhite;
         }},
        {0, "--invert", "", "light drawing on a dark ground (with Photo or Black and white)",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.invert = true; }},
        {0, "--background", "white|black|auto",
         "what the picture's transparent parts become before it is read:\nwhite (the default), black, or auto: "
         "black for light ink, white for\ndark",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // Only these exact lower-case words are taken.
             if (value == "white")
                 o.settings.ground = TransparentGround::White;
             else if (value == "black")
                 o.settings.ground = TransparentGround::Black;
             else if (value == "auto")
                 o.settings.ground = TransparentGround::Auto;
             else
                 Fail(option + ": " + Quoted(value) + " is not a background (expected white, black or auto)");
         }},
        {0, "--brightness", "N", "lighten (N > 0) or darken (N < 0) the picture before it is read,\n" + RangeText(kBrightnessRange) + " (default 0)",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.adjustments.brightness = static_cast<int>(ReadNumber(option, value, kBrightnessRange));
         }},
        {0, "--contrast", "N", "more (N > 0) or less (N < 0) contrast before the picture is read,\n" + RangeText(kContrastRange) + " (default 0)",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.adjustments.contrast = static_cast<int>(ReadNumber(option, value, kContrastRange));
         }},
        {0, "--gamma", "X", "lift (X > 1) or deepen (X < 1) the mid-tones and shadows before the\npicture is read, 0.2..5.0 (default 1)",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.adjustments.gamma = ReadDecimal(option, value, kGammaMinimum, kGammaMaximum);
         }},
        {0, "--auto-levels", "", "stretch the picture's darkness range (its darkest and lightest 1 %)\nto black and white before it is read",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.adjustments.autoLevels = true; }},
        {0, "--columns", "N", "scale the picture so that rows have N characters (" + RangeText(kColumnsRange) + ")",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.columns = static_cast<int>(ReadNumber(option, value, kColumnsRange));
         }},
        {0, "--rows", "N",
         "scale the picture so that the art has N lines (" + RangeText(kRowsRange) +
             ");\nwith --columns, it fits inside both",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             o.settings.rows = static_cast<int>(ReadNumber(option, value, kRowsRange));
         }},
        {0, "--crop", "WxH+X+Y",
         "convert only the W x H pixels from X, Y of the picture as shown\n(clipped to the picture), before "
         "--rotate and --mirror",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // ReadCrop and ReadRotation fill the frame and return a problem line, which is thrown
             // as a usage error.
             const std::string problem = ReadCrop(option, value, o.settings.frame);
             if (!problem.empty())
                 Fail(problem);
         }},
        {0, "--rotate", "90|180|270", "turn the picture clockwise by that many degrees",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             const std::string problem = ReadRotation(option, value, o.settings.frame);
             if (!problem.empty())
                 Fail(problem);
         }},
        {0, "--mirror", "", "mirror the picture left to right, after --rotate",
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.frame.mirror = true; }},
        {0, "--target", "NAME|N",
         "group the lines into boxes that fit where they are pasted:\n" + Joined(TargetNames(), ", ", " or ") +
             ",\nor N characters (" + RangeText(kCustomTargetRange) + ")",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // A named target is tried first. Only a word made of digits and signs is then read as
             // a character count, where ReadNumber still refuses "12-3" or "+-5". Any other word
             // fails with the target names listed.
             if (const PasteTarget* target = FindPasteTarget(value)) {
                 o.settings.target = *target;
                 return;
             }
             if (value.find_first_not_of("0123456789+-") == std::string::npos)
                 o.settings.target = CustomPasteTarget(ReadNumber(option, value, kCustomTargetRange));
             else
                 Fail(option + ": " + Quoted(value) + " is not a target (expected " +
                      Joined(TargetNames(), ", ", " or ") + ", or a number of characters)");
         }},
        {0, "--fit-font", Joined(FontProfileNames(), "|", "|") + "|none",
         "fit Photo and Black and white to where the marks land in that\nplace's font, in cells of its "
         "proportions (by default the --target's\nfont, a page's for anywhere); none: on the grid alone",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // The profile is cleared on each --fit-font, so the last one given wins. "none"
             // leaves it cleared and also keeps FitInThePlacesFont from choosing one after the
             // reading.
             o.noFontFit = value == "none";
             o.settings.fontProfile.reset();
             if (o.noFontFit)
                 return;
             const FontProfileSetting* profile = FindFontProfile(value);
             if (profile == nullptr)
                 Fail(option + ": " + Quoted(value) + " is not a font profile (expected " +
                      Joined(FontProfileNames(), ", ", ", ") + " or none)");
             o.settings.fontProfile = profile->id;
         }},
        {0, "--box", "K", "write box K of the target alone, as text",
         [](CliOptions& o, const std::string& option, const std::string& value) {
             // Read as 1 or more, so a box above zero later means --box was given.
             o.box = ReadNumber(option, value, kBoxRange);
         }},
        {0, "--dark", "", "the art is seen as light text on a dark ground: Photo and Black\nand white put the marks "
                          "where the picture is light, and a page\nis dark (a dark --target's default)",
         [](CliOptions& o, const std::string&, const std::string&) { o.dark = true; }},
        {0, "--no-dark", "", "the art is seen as dark text on a light ground, also for a dark\n--target",
         [](CliOptions& o, const std::string&, const std::string&) { o.dark = false; }},
        {'q', "--quiet", "", "no status line",
         [](CliOptions& o, const std::string&, const std::string&) { o.quiet = true; }},
        {'h', "--help", "", "show this help and exit",
         [](CliOptions&, const std::string&, const std::string&) { throw Stop{CommandAction::ShowHelp, {}}; }},
        {0, "--version", "", "show the version and exit",
         [](CliOptions&, const std::string&, const std::string&) { throw Stop{CommandAction::ShowVersion, {}}; }},
    };
}

// Hands `entry` to CLI11; its handler runs as soon as the option is read. A value option
// takes "=value", attached text ("-oFILE") or the next argument, unless that looks like an
// option (a negative number does not) or is the one left for the IMAGE: so "--output=",
// "-o --blur" and a trailing "--tint" reach the handler empty. A flag's value is CLI11's
// "true" unless another was given with "=".
void AddOption(CLI::App& app, const OptionEntry& entry, CliOptions& options)
{
    // For example, 'o' and "--output" give "-o,--output", which names both forms for CLI11.
    const std::string names =
        entry.shortName == 0 ? entry.longName : std::string("-") + entry.shortName + "," + entry.longName;
    // The handler holds a copy of the entry and a reference to options, which belong to
    // ParseCommandLine and outlive the parse.
    CLI::Option* option = app.add_option(names, [&options, entry](const CLI::results_t& results) {
        // When CLI11 passes several values, the last one is taken.
        const std::string value = results.empty() ? std::string() : results.back();
        // CLI11 passes "true" for a plain flag, so a flag written as "--blur=yes" fails. A value
        // option given nothing, such as a trailing "--tint", fails as needing a value.
        if (entry.valueName.empty() && value != "true")
            Fail(entry.longName + " takes no value");
        if (!entry.valueName.empty() && value.empty())
            Fail(entry.longName + " needs a value");
        entry.apply(options, entry.longName, value);
        return true;
    });
    // Value options accept zero values, so a missing value reaches the handler above and gets this
    // file's message rather than CLI11's.
    if (entry.valueName.empty())
        option->expected(0);
    else
        option->expected(0, 1);
    // Runs the handler while the line is parsed, in command-line order, rather than after the
    // whole line has been read.
    option->trigger_on_parse();
}

// Builds a UsageError result for problems found after CLI11's reading.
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
    std::vector<std::string> images;
    CLI::App app(std::string(), kProgramName);
    app.set_help_flag(); // --help is one of our options
    app.allow_extras();  // unknown options are named below
    for (const OptionEntry& entry : OptionEntries())
        AddOption(app, entry, result.options);
    // "--" ends the options wherever it stands (CLI11 would take it as the end of the values
    // of the option before it): the words after it are pictures, and CLI11 need not keep a
    // word back for the picture then.
    const auto end = std::find(args.begin(), args.end(), std::string("--"));
    // Words after the first "--" bypass CLI11 altogether; with no "--" this list is empty.
    const std::vector<std::string> afterOptions(end == args.end() ? end : end + 1, args.end());
    CLI::Option* image = app.add_option("IMAGE", images);
    // A --files0-from list may name every picture: then no word is kept back for an IMAGE.
    const bool listed = std::any_of(args.begin(), end, [](const std::string& arg) {
        return arg.compare(0, 13, "--files0-from") == 0;
    });
    // IMAGE is required only when the pictures can come neither from after "--" nor from a list.
    if (end == args.end() && !listed)
        image->required();
    try {
        // CLI11 takes the words last first.
        app.parse(std::vector<std::string>(std::make_reverse_iterator(end), args.rend()));
    } catch (const Stop& stop) {
        // A Stop from a handler ends the reading at once. Its action and message become the
        // result, and the later words are not looked at.
        result.action = stop.action;
        result.error = stop.error;
        return result;
    } catch (const CLI::RequiredError&) {
        // No IMAGE: said below, after any unknown option.
    } catch (const CLI::ParseError& error) {
        // Any other CLI11 problem is reported in CLI11's own words.
        return Problem(error.what());
    }

    // CLI11 keeps the words it had no option for, and also the "--" that ended the options.
    for (const std::string& word : app.remaining()) {
        // The first unknown word is reported. For "--size=3" only "--size" is named, while a short
        // option or a plain word is named whole.
        if (word != "--")
            return Problem("unknown option " +
                           Quoted(word.compare(0, 2, "--") == 0 ? word.substr(0, word.find('=')) : word));
    }
    // Pictures given after "--" follow those CLI11 collected.
    images.insert(images.end(), afterOptions.begin(), afterOptions.end());
    RunSettings& settings = result.options.settings;
    // These checks run in this order, so when there are several problems only the first is
    // reported.
    if (settings.invert && settings.reading == PictureReading::AsDrawn)
        return Problem("--invert works with --photo, --detail, --bw or --threshold");
    if (settings.target.limitCount > 0 && settings.splitLines)
        return Problem("--target and --split both group the lines: choose one");
    if (result.options.box > 0 && settings.target.limitCount == 0)
        return Problem("--box needs a --target");
    // Inversion is settled here from the reading, --invert and --dark. A dark target's default
    // applies when neither --dark nor --no-dark was given.
    settings.invert =
        ReadsInverted(settings.reading, settings.invert, result.options.dark.value_or(settings.target.darkByDefault));
    // Unless --fit-font none was given, the place's font is chosen now that the target and the
    // reading are known.
    if (!result.options.noFontFit)
        FitInThePlacesFont(settings);
    // The missing IMAGE held back from CLI11's RequiredError is reported only now, after any
    // unknown option.
    if (images.empty() && result.options.filesFrom.empty())
        return Problem("missing IMAGE: name the picture to convert, or '-' to read it from standard input");
    const bool toOutputFile = !result.options.outputPath.empty() && result.options.outputPath != "-";
    // Several pictures need a folder unless an output file is named, and "-o -" counts as no file.
    if (images.size() > 1 && !toOutputFile && result.options.outputDir.empty())
        return Problem(NoFolderProblem(images));
    result.options.imagePaths = images;
    // imagePath is the first picture, or empty when every picture comes from the list.
    result.options.imagePath = images.empty() ? std::string() : images[0];
    result.action = CommandAction::Run;
    return result;
}

std::string NoFolderProblem(const std::vector<std::string>& images)
{
    // With three images, only the first two are named, quoted, before "need a folder to write
    // into". Otherwise the message names --files0-from.
    const std::string named =
        images.size() > 1 ? "more than one IMAGE: " + Quoted(images[0]) + " and " + Quoted(images[1]) : "--files0-from";
    return named + " need a folder to write into (-o DIR/ or --output-dir DIR)";
}

DocumentFormat ChosenFormat(const CliOptions& options, bool outputIsTerminal)
{
    // An explicit --format wins. Next comes a file name whose ending FormatForPath knows. A file
    // with an unknown ending gets HTML, and standard output gets text on a terminal and HTML
    // elsewhere.
    if (options.format)
        return *options.format;
    const std::string& path = options.outputPath;
    const bool toStandardOutput = path.empty() || path == "-";
    if (!toStandardOutput) {
        if (const std::optional<DocumentFormat> format = FormatForPath(path))
            return *format;
    }
    return toStandardOutput && outputIsTerminal ? DocumentFormat::Text : DocumentFormat::Html;
}

std::string UsageText()
{
    // Option names shorter than 25 columns are padded to that column, and longer ones put their
    // help on the next line, indented to it. For example, "  -o, --output FILE" is 19 characters
    // long and gets 6 spaces.
    const size_t helpColumn = 25;
    std::string text = std::string("Usage: ") + kProgramName + " [OPTIONS] IMAGE\n" +
                       "       " + kProgramName + " [OPTIONS] IMAGE... -o DIR/\n" +
                       "Turns a picture into Krevo text art: text made of Unicode combining marks.\n"
                       "IMAGE is a picture file (" + ReadFormatList(5) + ", ...) or '-' for standard input;\n"
                       "its format is found from its bytes. Several IMAGEs, or one with a folder as\n"
                       "output, are written into that folder as NAME.html or NAME.txt, several at once.\n"
                       "\n";
    for (const OptionEntry& entry : OptionEntries()) {
        std::string line = entry.shortName == 0 ? "      " : std::string("  -") + entry.shortName + ", ";
        line += entry.longName + (entry.valueName.empty() ? "" : " " + entry.valueName);
        line += line.size() < helpColumn ? std::string(helpColumn - line.size(), ' ') : "\n" + std::string(helpColumn, ' ');
        // Each '\n' in an entry's help starts a new line indented to the help column.
        for (char c : entry.help)
            line += c == '\n' ? "\n" + std::string(helpColumn, ' ') : std::string(1, c);
        text += line + "\n";
    }
    return text + "\n"
                  "The status line and problems go to standard error. Exit status: 0 done,\n"
                  "1 the picture or the output could not be read or written, 2 bad command line,\n"
                  "3 a line is longer than the --split maximum (the text so far is written).\n";
}

std::string VersionText()
{
    return std::string(kProgramName) + " " + kVersion + "\n";
}
