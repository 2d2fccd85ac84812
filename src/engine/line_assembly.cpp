/*
 * Closes each row of a run's output text and later regroups the finished lines into numbered
 * boxes. RowStart records where a row's line begins, and the cells are appended after it. RowEnd
 * then trims trailing fill characters, checks the line against the split maximum and appends
 * "<br/>". SplitIntoBoxes runs once the rows are done: it cuts the text at those breaks and
 * rebuilds it with a header before each box. All of them share the run state's text, character
 * count, stop flag and fill character.
 */
#include "engine/line_assembly.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/translation.h>


namespace {

const wxString kLineBreak = wxT("<br/>");
// Every "<" in the output text starts a line break of this many characters.
constexpr size_t kLineBreakLength = 5;

struct LineSpan {
    size_t start;
    size_t length;
};

// Cuts the text at every "<", skipping it and the four characters after it. Characters
// after the last break belong to no line.
std::vector<LineSpan> CutIntoLines(const wxString& text)
{
    std::vector<LineSpan> lines;
    const size_t length = text.length();
    size_t lineStart = 0;
    size_t i = 0;
    while (i < length) {
        if (text[i] == wxT('<')) {
            lines.push_back({lineStart, i - lineStart});
            // The "<" is taken to start a five-character "<br/>", so the four characters after it
            // are skipped unread; a "<" near the end can carry i past length, which only ends the
            // loop.
            i += kLineBreakLength;
            lineStart = i;
        } else {
            ++i;
        }
    }
    return lines;
}

void AppendBoxHeader(wxString& text, int boxNumber)
{
    text += wxT("Profile InputBox ");
    text += wxString::Format(wxT("%i"), boxNumber);
    text += wxT(":<br/>");
}

} // namespace

size_t RowStart(const RunState& state)
{
    return state.outputText.length();
}

size_t RowEnd(size_t rowStart, LiveSettings& live, RunState& state)
{
    wxString& text = state.outputText;
    size_t unchanged = rowStart;

    if (!live.BlockMode()) {
        const wxUniChar fill(state.fillChar);
        size_t kept = text.length();
        // kept > 1 spares the first character of the text. For example, "ab··" with "·" as fill
        // becomes "ab" and takes 2 off charCount.
        while (kept > 1 && text[kept - 1] == fill) {
            --kept;
            state.charCount -= 1;
        }
        text.Truncate(kept);
        // If a row was all fill, trimming can reach text before rowStart, so the prefix reported
        // as untouched shrinks with it.
        unchanged = std::min(unchanged, kept);
    }

    // This is zero when trimming reached back past rowStart.
    const size_t lineLength = text.length() > rowStart ? text.length() - rowStart : 0;

    if (live.SplitLines()) {
        const long long maximum = live.SplitMaximum();
        const long long length = static_cast<long long>(lineLength);
        if (length > maximum) {
            state.cancelRequested = true;
            const wxString message = wxString::Format(
                _("While trying to split this Krevo-Image every %i chars\nan error occured. The current line is %i long.\nThis is above the maximum set by the user.\nPlease adapt your setting to save %i chars by setting\nwidth/height or number of Krevos.\nConversion will be aborted."),
                static_cast<int>(maximum), static_cast<int>(length), static_cast<int>(length - maximum));
            live.ReportLineTooLong(message, _("Error during Conversion"));
        }
    }

    // A row that set the stop flag gets no break, so CutIntoLines later drops it as text after the
    // last break.
    if (!state.cancelRequested)
        text += kLineBreak;
    return unchanged;
}

void SplitIntoBoxes(long maximum, RunState& state)
{
    wxString source;
    // The swap leaves outputText empty, so with no lines the early return leaves the text empty.
    source.swap(state.outputText);

    const std::vector<LineSpan> lines = CutIntoLines(source);
    if (lines.empty())
        return;

    wxString& text = state.outputText;
    text.reserve(source.length() + 32);

    int boxNumber = 1;
    AppendBoxHeader(text, boxNumber);
    long long boxTotal = 0;
    bool boxHasLines = false;
    for (const LineSpan& line : lines) {
        const long long length = static_cast<long long>(line.length);
        // boxHasLines keeps the first line in box 1 however long it is. With maximum 100 and lines
        // of 60 and 50 characters, 60 + 50 = 110 ≥ 100, so the second line opens box 2.
        if (boxHasLines && boxTotal + length >= maximum) {
            AppendBoxHeader(text, ++boxNumber);
            boxTotal = 0;
        }
        text.append(source, line.start, line.length);
        text += kLineBreak;
        boxTotal += length;
        boxHasLines = true;
    }
}
