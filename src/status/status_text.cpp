/*
 * Builds the status-bar and command-line sentences of a run from its counts, passing every number
 * through FormatCount so that each is rounded to a whole number and grouped in threes. The
 * over-long-line texts take the target's limits in order, measure the flagged line in the first
 * limit's unit that it exceeds, and name that unit. FormatOverLongLine then adds either the
 * fitting column count or the note that none fits.
 */
#include "status/status_text.h"

#include <cmath>
#include <string>

#include <wx/intl.h>

namespace {

// ComposerCharacters is also worded as plain characters; a value not listed gives an empty name.
const char* UnitName(TextUnit unit)
{
    switch (unit) {
    case TextUnit::Characters:
        return "characters";
    case TextUnit::Utf16Units:
        return "UTF-16 units";
    case TextUnit::Graphemes:
        return "graphemes";
    case TextUnit::Utf8Bytes:
        return "UTF-8 bytes";
    case TextUnit::ComposerCharacters:
        return "characters";
    }
    return "";
}

} // namespace

wxString FormatCount(double count)
{
    // The magnitude is rounded and the sign added back afterwards, so -1234.6 becomes "1235" and
    // then "-1,235".
    const std::string digits = std::to_string(static_cast<long long>(std::llround(std::fabs(count))));
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit whenever the digits from it to the end number a multiple of
        // three. "3856850" gets commas before the 2nd and 5th digits, giving "3,856,850".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return (count < 0 ? "-" : "") + grouped;
}

wxString FormatWorkingStatus(int64_t percent, double markCount, double charCount)
{
    // The percent is narrowed to int for the %i format.
    return wxString::Format(_("Working: %i%% - %s of %s Chars are Krevos."), static_cast<int>(percent),
                            FormatCount(markCount), FormatCount(charCount));
}

wxString FormatFinishedStatus(double markCount, double charCount)
{
    // The root-character count is the characters less the marked ones.
    return wxString::Format(_("Finished: 100%% - %s of %s Chars are Krevos. %s Root-Characters."),
                            FormatCount(markCount), FormatCount(charCount), FormatCount(charCount - markCount));
}

wxString FormatStoppedStatus(double markCount, double charCount)
{
    return wxString::Format(_("Stopped: a line is too long - %s of %s Chars are Krevos. %s Root-Characters."),
                            FormatCount(markCount), FormatCount(charCount), FormatCount(charCount - markCount));
}

wxString FormatCancelledStatus(int64_t percent, double markCount, double charCount)
{
    return wxString::Format(_("Stopped: %i%% - %s of %s Chars are Krevos. %s Root-Characters."),
                            static_cast<int>(percent), FormatCount(markCount), FormatCount(charCount),
                            FormatCount(charCount - markCount));
}

wxString FormatBoxCount(size_t boxes, const PasteTarget& target)
{
    // The singular wording is used only for exactly one box; zero takes the plural.
    return wxString::Format(boxes == 1 ? _("%s box for %s.") : _("%s boxes for %s."),
                            FormatCount(static_cast<double>(boxes)), wxGetTranslation(target.label));
}

wxString FormatWhichLineIsOverLong(const PasteBoxes& boxes, const PasteTarget& target)
{
    const size_t line = static_cast<size_t>(boxes.overLongLine);
    // The first limit the line exceeds is reported; when none is exceeded, the result is empty.
    for (int i = 0; i < target.limitCount; ++i) {
        const long length = MeasureText(boxes.lines[line], target.limits[i].unit);
        if (length > target.limits[i].maximum) {
            return wxString::Format(_("line %s is %s %s long, more than %s takes (%s)"),
                                    FormatCount(static_cast<double>(line + 1)), FormatCount(static_cast<double>(length)),
                                    UnitName(target.limits[i].unit), wxGetTranslation(target.label),
                                    FormatCount(static_cast<double>(target.limits[i].maximum)));
        }
    }
    return wxString();
}

wxString FormatOverLongLine(const PasteBoxes& boxes, const PasteTarget& target, int columns)
{
    const wxString text = FormatWhichLineIsOverLong(boxes, target);
    // Zero or a negative count means that no column count fits.
    if (columns <= 0)
        return text + _("; not even one character a line fits");
    return text + wxString::Format(_("; every line fits with --columns %i"), columns);
}
