// Row ends (trimming, line-length limit, line breaks) and the regrouping into boxes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/line_assembly.h"
#include "engine/live_settings.h"
#include "support/fixed_live_settings.h"
#include "support/reference_state.h"

namespace {

// Each test here reads and writes the shared referenceState, so it is reset before and after every
// test; the tests that loop over cases also reset it at the start of each case.
class LineAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReferenceState(); }
    void TearDown() override { ResetReferenceState(); }
};

// One row of a run: the text its cells write and the fill character in force when the
// row ends.
struct Row {
    // Appended to outputText as it stands and added to charCount by its wchar_t length, before any
    // trimming.
    std::wstring cells;
    // Becomes fillChar just before RowEnd, so it is the character RowEnd may trim from this row's
    // end; earlier rows were already trimmed with their own fill.
    wchar_t fillAtRowEnd;
};

// Writes the rows the way the conversion does: each row's text counted into charCount,
// then the row end; stops after a row end that leaves the stop flag set.
void RunRows(const std::vector<Row>& rows, LiveSettings& live)
{
    for (const Row& row : rows) {
        // Taken before the cells are appended, so RowEnd sees only this row's text from start
        // onward.
        const size_t start = RowStart(referenceState);
        referenceState.outputText += wxString(row.cells);
        referenceState.charCount += static_cast<double>(row.cells.size());
        referenceState.fillChar = row.fillAtRowEnd;
        // RowEnd trims, measures and appends the line break; when the line is too long it sets
        // cancelRequested, and the break below keeps later rows from running.
        RowEnd(start, live, referenceState);
        if (referenceState.cancelRequested)
            break;
    }
}

// A fill character outside ASCII, to show that trimming compares the fill character itself.
const wchar_t kNoBreakSpace = L'\u00A0';

} // namespace

// ---------------------------------------------------------------------------------------
// Trimming

TEST_F(LineAssemblyTest, TrimmingOfTrailingFillCharacters)
{
    struct Case {
        const char* name;
        bool blockMode;
        std::vector<Row> rows;
        std::wstring expectedText;
        // charCount after RowEnd: trimmed characters are taken back off, e.g. "ab.c..." counts 7,
        // loses 3 and leaves 4.
        double expectedCharCount;
    };
    // Worked counts: a fill-only later row leaves 0, so "ab", "....", "c." give 2 + 0 + 1 = 3; a
    // fill-only first row keeps one "." (1) before "a" (1) = 2; with the fill change, "b.." ends
    // under "-" and keeps its dots, so 1 + 3 + 5 = 9.
    const Case cases[] = {
        {"trailing fill removed, inner fill kept", false,
         {{L"ab.c...", L'.'}}, L"ab.c<br/>", 4},
        {"row of fill only becomes an empty line", false,
         {{L"ab", L'.'}, {L"....", L'.'}, {L"c.", L'.'}}, L"ab<br/><br/>c<br/>", 3},
        {"first row of fill only keeps one", false,
         {{L"....", L'.'}, {L"a..", L'.'}}, L".<br/>a<br/>", 2},
        {"single fill character as first row stays", false,
         {{L".", L'.'}}, L".<br/>", 1},
        {"block mode keeps every character", true,
         {{L"....", L'.'}, {L"ab..", L'.'}, {L"....", L'.'}}, L"....<br/>ab..<br/>....<br/>", 12},
        {"no-break space as fill", false,
         {{std::wstring(L"a") + kNoBreakSpace + L"b" + kNoBreakSpace + kNoBreakSpace, kNoBreakSpace}},
         std::wstring(L"a") + kNoBreakSpace + L"b<br/>", 3},
        {"other fill characters at the end are not trimmed", false,
         {{L"a.-,", L'.'}, {L"b,,", L','}, {L"c--", L'-'}}, L"a.-,<br/>b<br/>c<br/>", 6},
        // The fill changes from "." to "-" during the second row: its trailing "." stay.
        {"fill change during a run", false,
         {{L"a..", L'.'}, {L"b..", L'-'}, {L"c--..", L'-'}}, L"a<br/>b..<br/>c--..<br/>", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetReferenceState();
        // A fresh settings object per case, so reportCount starts at 0 and counts only this case's
        // reports.
        FixedLiveSettings live;
        live.blockMode = c.blockMode;
        RunRows(c.rows, live);
        EXPECT_EQ(referenceState.outputText, wxString(c.expectedText));
        EXPECT_EQ(referenceState.charCount, c.expectedCharCount);
        EXPECT_FALSE(referenceState.cancelRequested);
        // Trimming alone never raises a report.
        EXPECT_EQ(live.reportCount, 0);
    }
}

TEST_F(LineAssemblyTest, RowStartIsTheCurrentTextLength)
{
    referenceState.outputText = wxT("ab<br/>");
    // "ab<br/>" is 7 characters, so the next row starts at 7.
    EXPECT_EQ(RowStart(referenceState), 7u);
}

// ---------------------------------------------------------------------------------------
// Line-length limit

TEST_F(LineAssemblyTest, LengthCheckAgainstTheMaximum)
{
    struct Case {
        const char* name;
        // Without it no length is checked, as the "no limit without splitting" case shows with
        // 1502 characters against a maximum of 10.
        bool splitLines;
        bool blockMode;
        long maximum;
        std::vector<Row> rows;
        bool stops;
        std::wstring expectedText;  // checked when not empty
    };
    // Lengths just at, just above and well below the maximum of 1501 used below.
    const std::wstring x1501(1501, L'x');
    const std::wstring x1502(1502, L'x');
    const std::wstring x1000(1000, L'x');
    // Maximum 0: the fill-only first row trims to the single kept "." of length 1, which is above
    // 0, so the run stops with no line break. Two rows of 1000 pass because each row is measured
    // alone, not the 2000 in total.
    const Case cases[] = {
        {"line of exactly the maximum passes", true, false, 1501, {{x1501, L'.'}}, false, x1501 + L"<br/>"},
        {"measured after trimming", true, false, 1501, {{x1501 + L"...", L'.'}}, false, x1501 + L"<br/>"},
        {"block mode lines are measured untrimmed", true, true, 1501, {{x1501 + L".", L'.'}}, true, x1501 + L"."},
        {"one more stops without a line break", true, false, 1501, {{x1502, L'.'}}, true, x1502},
        {"only the row is measured", true, false, 1501, {{x1000, L'.'}, {x1000, L'.'}}, false,
         x1000 + L"<br/>" + x1000 + L"<br/>"},
        {"no limit without splitting", false, false, 10, {{x1502, L'.'}}, false, x1502 + L"<br/>"},
        {"maximum 0 stops at the first row end", true, false, 0, {{L"....", L'.'}, {L"ab", L'.'}}, true, L"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetReferenceState();
        FixedLiveSettings live;
        live.splitLines = c.splitLines;
        live.splitMaximum = c.maximum;
        live.blockMode = c.blockMode;
        RunRows(c.rows, live);
        EXPECT_EQ(referenceState.cancelRequested, c.stops);
        // A stop comes with exactly one report, and a fitting run with none.
        EXPECT_EQ(live.reportCount, c.stops ? 1 : 0);
        if (c.stops) {
            EXPECT_EQ(live.reportedCaption, wxString(wxT("Error during Conversion")));
        }
        EXPECT_EQ(referenceState.outputText, wxString(c.expectedText));
    }
}

TEST_F(LineAssemblyTest, TooLongLineMessage)
{
    FixedLiveSettings live;
    live.splitLines = true;
    live.splitMaximum = 1501;
    // The second row is 1504 long, trimmed to 1502: one above 1501, hence "save 1 chars" in the
    // message.
    RunRows({{L"ab", L'.'}, {std::wstring(1502, L'x') + L"..", L'.'}, {L"cd", L'.'}}, live);

    ASSERT_EQ(live.reportCount, 1);
    EXPECT_EQ(live.reportedMessage,
              wxString(wxT("While trying to split this Krevo-Image every 1501 chars\n"
                           "an error occured. The current line is 1502 long.\n"
                           "This is above the maximum set by the user.\n"
                           "Please adapt your setting to save 1 chars by setting\n"
                           "width/height or number of Krevos.\n"
                           "Conversion will be aborted.")));
    EXPECT_EQ(live.reportedCaption, wxString(wxT("Error during Conversion")));
    // The long line stays, trimmed, without a line break; the third row never ran.
    EXPECT_EQ(referenceState.outputText, wxT("ab<br/>") + wxString(1502, wxT('x')));
    // 2 for "ab" plus 1504 counted for the long row, less the 2 trimmed dots, gives 1504.
    EXPECT_EQ(referenceState.charCount, 1504);
}

TEST_F(LineAssemblyTest, StopRequestDuringARow)
{
    // A stop noticed in the middle of a row: the row is trimmed and measured, but gets no
    // line break, and a fitting line raises no message.
    FixedLiveSettings live;
    live.splitLines = true;
    live.splitMaximum = 100;
    referenceState.outputText = wxT("ab<br/>");
    // Start is 7, the length of "ab<br/>".
    const size_t start = RowStart(referenceState);
    referenceState.outputText += wxT("cd..");
    // "ab" plus "cd.." as if both rows had been counted: 2 + 4 = 6; the 2 trimmed dots bring it to
    // 4.
    referenceState.charCount = 6;
    referenceState.cancelRequested = true;
    RowEnd(start, live, referenceState);
    EXPECT_EQ(referenceState.outputText, wxT("ab<br/>cd"));
    EXPECT_EQ(referenceState.charCount, 4);
    // "cd" is 2 characters, under the maximum of 100, so no message.
    EXPECT_EQ(live.reportCount, 0);
}

// ---------------------------------------------------------------------------------------
// Boxes

TEST_F(LineAssemblyTest, SplitIntoBoxes)
{
    struct Case {
        const char* name;
        std::wstring text;
        long maximum;
        std::wstring expected;
    };
    // A box closes when its total plus the next line would reach the maximum: with 9, "aaaa" +
    // "bbbb" is 8 and stays, adding "cccc" would give 12, so it starts box 2; "aaaa" + "bbbbb"
    // gives exactly 9 and is also carried. An empty line adds 0, so 4 + 4 + 0 = 8 keeps it in box
    // 1, while the "cc" after it would bring 10.
    const Case cases[] = {
        {"all lines fit in one box", L"aaaa<br/>bbbb<br/>cccc<br/>", 100,
         L"Profile InputBox 1:<br/>aaaa<br/>bbbb<br/>cccc<br/>"},
        {"line that fills the box is carried", L"aaaa<br/>bbbb<br/>cccc<br/>", 9,
         L"Profile InputBox 1:<br/>aaaa<br/>bbbb<br/>Profile InputBox 2:<br/>cccc<br/>"},
        {"reaching the maximum exactly also carries", L"aaaa<br/>bbbbb<br/>", 9,
         L"Profile InputBox 1:<br/>aaaa<br/>Profile InputBox 2:<br/>bbbbb<br/>"},
        {"one below the maximum stays", L"aaaa<br/>bbbb<br/>", 9, L"Profile InputBox 1:<br/>aaaa<br/>bbbb<br/>"},
        {"line of the maximum sits alone", L"ab<br/>cdefghijk<br/>l<br/>", 9,
         L"Profile InputBox 1:<br/>ab<br/>Profile InputBox 2:<br/>cdefghijk<br/>Profile InputBox 3:<br/>l<br/>"},
        {"line of the maximum first", L"abcdefghi<br/>x<br/>", 9,
         L"Profile InputBox 1:<br/>abcdefghi<br/>Profile InputBox 2:<br/>x<br/>"},
        {"empty lines", L"<br/><br/>aaaa<br/><br/>", 9, L"Profile InputBox 1:<br/><br/><br/>aaaa<br/><br/>"},
        {"empty line before a carried line", L"aaaa<br/>bbbb<br/><br/>cc<br/>", 9,
         L"Profile InputBox 1:<br/>aaaa<br/>bbbb<br/><br/>Profile InputBox 2:<br/>cc<br/>"},
        {"only empty lines", L"<br/><br/>", 9, L"Profile InputBox 1:<br/><br/><br/>"},
        {"text after the last break is dropped", L"aaaa<br/>tail", 9, L"Profile InputBox 1:<br/>aaaa<br/>"},
        // Lengths count characters: "a" with three combining marks is four.
        {"combining marks count as characters", L"a\u0308\u0308\u0308<br/>bb<br/>", 6,
         L"Profile InputBox 1:<br/>a\u0308\u0308\u0308<br/>Profile InputBox 2:<br/>bb<br/>"},
        {"no lines", L"", 9, L""},
        {"no line break", L"abc", 9, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetReferenceState();
        referenceState.outputText = wxString(c.text);
        // An arbitrary value; the check below shows that regrouping never touches charCount.
        referenceState.charCount = 42;
        SplitIntoBoxes(c.maximum, referenceState);
        EXPECT_EQ(referenceState.outputText, wxString(c.expected));
        EXPECT_EQ(referenceState.charCount, 42);
    }
}

TEST_F(LineAssemblyTest, BoxNumbersGoPastNine)
{
    wxString text;
    for (int i = 0; i < 11; ++i)
        text += wxT("abc<br/>");
    referenceState.outputText = text;
    // Each "abc" is 3 long, which reaches the maximum of 3, so every line sits in its own box and
    // the count runs to 11.
    SplitIntoBoxes(3, referenceState);
    const wxString& out = referenceState.outputText;
    EXPECT_TRUE(out.StartsWith(wxT("Profile InputBox 1:<br/>abc<br/>Profile InputBox 2:<br/>")));
    EXPECT_TRUE(out.EndsWith(wxT("Profile InputBox 10:<br/>abc<br/>Profile InputBox 11:<br/>abc<br/>")));
    // Only the headers hold an uppercase "P", so this counts boxes.
    EXPECT_EQ(out.Freq(wxT('P')), 11u);
}

namespace {

// A box as read back: the number from its header and the lines that follow until the next header.
struct Box {
    int number;
    std::vector<std::wstring> lines;
};

// Reads boxes back from the split text, independently of the code that wrote them.
std::vector<Box> ParseBoxes(const std::wstring& text, bool& wellFormed)
{
    static const std::wstring header = L"Profile InputBox ";
    static const std::wstring lineBreak = L"<br/>";
    std::vector<Box> boxes;
    wellFormed = true;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text.compare(pos, header.size(), header) == 0) {
            pos += header.size();
            const size_t colon = text.find(L':', pos);
            // A header must be followed by a number, a colon and a line break; anything else marks
            // the text as malformed and returns the boxes read so far.
            if (colon == std::wstring::npos || text.compare(colon + 1, lineBreak.size(), lineBreak) != 0) {
                wellFormed = false;
                return boxes;
            }
            boxes.push_back({std::stoi(text.substr(pos, colon - pos)), {}});
            pos = colon + 1 + lineBreak.size();
            continue;
        }
        const size_t end = text.find(lineBreak, pos);
        // Line text before any header, or text with no closing line break, is malformed.
        if (boxes.empty() || end == std::wstring::npos) {
            wellFormed = false;
            return boxes;
        }
        boxes.back().lines.push_back(text.substr(pos, end - pos));
        pos = end + lineBreak.size();
    }
    return boxes;
}

} // namespace

TEST_F(LineAssemblyTest, BoxesKeepEveryLineOnRandomText)
{
    // Many lines of random lengths (empty ones and ones of the maximum included): the
    // boxes hold all lines in order, none is empty, each stays below the maximum unless it
    // holds one line, and each box was closed only because the next line would have
    // reached the maximum.
    std::mt19937 random(7);
    for (long maximum : {1L, 9L, 40L, 1501L}) {
        SCOPED_TRACE(maximum);
        // Both ends are inclusive, so empty lines and lines of exactly the maximum occur. With
        // maximum 1, empty lines gather in one box (0 stays under 1) and a line of length 1 is
        // always carried, since 0 + 1 reaches 1.
        std::uniform_int_distribution<long> length(0, maximum);
        std::vector<std::wstring> lines;
        std::wstring text;
        const int lineCount = maximum > 100 ? 2000 : 20000;
        for (int i = 0; i < lineCount; ++i) {
            // Each line repeats a single letter that cycles a to z, so a line moved to the wrong
            // place shows up in the comparison at the end.
            std::wstring line(static_cast<size_t>(length(random)), static_cast<wchar_t>(L'a' + i % 26));
            text += line + L"<br/>";
            lines.push_back(std::move(line));
        }
        ResetReferenceState();
        referenceState.outputText = wxString(text);
        SplitIntoBoxes(maximum, referenceState);

        bool wellFormed = false;
        const std::vector<Box> boxes = ParseBoxes(referenceState.outputText.ToStdWstring(), wellFormed);
        ASSERT_TRUE(wellFormed);
        ASSERT_FALSE(boxes.empty());
        std::vector<std::wstring> joined;
        for (size_t b = 0; b < boxes.size(); ++b) {
            ASSERT_EQ(boxes[b].number, static_cast<int>(b) + 1);
            ASSERT_FALSE(boxes[b].lines.empty()) << "box " << b + 1;
            long total = 0;
            for (const std::wstring& line : boxes[b].lines)
                total += static_cast<long>(line.size());
            if (boxes[b].lines.size() > 1) {
                // Only a box holding one line may reach the maximum.
                ASSERT_LT(total, maximum) << "box " << b + 1;
            }
            if (b + 1 < boxes.size()) {
                // The reason the box closed: its next line would have reached the maximum.
                ASSERT_GE(total + static_cast<long>(boxes[b + 1].lines.front().size()), maximum) << "box " << b + 1;
            }
            joined.insert(joined.end(), boxes[b].lines.begin(), boxes[b].lines.end());
        }
        // All lines come back in their original order, with none lost, added or split.
        ASSERT_EQ(joined, lines);
    }
}
