// Paste targets: counting text in each place's unit, grouping lines into boxes that fit,
// the size of the art in characters, and the widest art that fits a target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/fitting_columns.h"
#include "engine/grid_size.h"
#include "engine/paste_target.h"

namespace {

TEST(MeasureText, CountsEachUnit)
{
    // "a", "." with two marks, a newline, "é" (one code point), a character beyond the BMP.
    const wxString text = wxString::FromUTF8("a.\xCC\xB4\xCD\xA2\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(MeasureText(text, TextUnit::Characters), 7);
    EXPECT_EQ(MeasureText(text, TextUnit::Utf16Units), 8);
    EXPECT_EQ(MeasureText(text, TextUnit::Graphemes), 5);
    EXPECT_EQ(MeasureText(text, TextUnit::Utf8Bytes), 1 + 1 + 2 + 2 + 1 + 2 + 4);
}

// Mastodon's web composer counts with a character pattern (the stringz package): measured
// there with version 2.1.0 on "o" followed by N acute tone marks, on marks with no
// character before them, and on a line break.
TEST(MeasureText, CountsAsMastodonsComposer)
{
    struct Case {
        int marks;
        long counted;
    };
    const Case measured[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3},
                             {7, 3}, {8, 3}, {9, 4}, {10, 4}, {16, 6}, {30, 11}};
    for (const Case& c : measured) {
        wxString text = wxT("o");
        for (int i = 0; i < c.marks; ++i)
            text += wxUniChar(0x341);
        EXPECT_EQ(MeasureText(text, TextUnit::ComposerCharacters), c.counted) << c.marks << " marks";
    }
    EXPECT_EQ(MeasureText(wxString(wxUniChar(0x341), 4), TextUnit::ComposerCharacters), 2);
    EXPECT_EQ(MeasureText(wxT("a\nb"), TextUnit::ComposerCharacters), 3);
    // Five marks of different kinds on a dot, as the composer measured it: 2.
    EXPECT_EQ(MeasureText(wxString::FromUTF8(".\xCC\x95\xCC\xA7\xCC\xB4\xCD\xA1\xCD\x9C"),
                          TextUnit::ComposerCharacters),
              2);
}

// Mastodon takes 500 characters as its composer counts them and, on the server, 500
// graphemes: boxes keep both.
TEST(GroupIntoBoxes, MastodonKeepsTheComposersCountAndTheServers)
{
    const PasteTarget& mastodon = *FindPasteTarget("mastodon");
    // 40 lines of 20 dots with six marks each: 20 * 3 composer characters a line, 20 graphemes.
    wxString body;
    for (int line = 0; line < 40; ++line) {
        for (int cell = 0; cell < 20; ++cell) {
            body += wxT('.');
            for (int m = 0; m < 6; ++m)
                body += wxUniChar(0x341);
        }
        body += wxT("<br/>");
    }
    const PasteBoxes boxes = GroupIntoBoxes(body, mastodon);
    ASSERT_GT(boxes.Count(), 1u);
    for (size_t box = 0; box < boxes.Count(); ++box) {
        EXPECT_LE(MeasureText(boxes.BoxText(box), TextUnit::ComposerCharacters), 500) << box;
        EXPECT_LE(MeasureText(boxes.BoxText(box), TextUnit::Graphemes), 500) << box;
    }
    // Eight lines of 60 composer characters and their seven newlines fill a box (487).
    EXPECT_EQ(boxes.starts[1], 8u);
}

// A body of `count` lines of random length, each a few cells of a base character and marks.
wxString RandomBody(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    wxString body;
    for (int line = 0; line < count; ++line) {
        const int cells = static_cast<int>(rng() % 60);
        for (int c = 0; c < cells; ++c) {
            body += wxT('.');
            for (unsigned m = rng() % 6; m > 0; --m)
                body += static_cast<wxChar>(0x300 + rng() % 0x60);
        }
        body += wxT("<br/>");
    }
    return body;
}

bool BoxFits(const wxString& box, const PasteTarget& target)
{
    for (int i = 0; i < target.limitCount; ++i) {
        if (MeasureText(box, target.limits[i].unit) > target.limits[i].maximum)
            return false;
    }
    return true;
}

TEST(GroupIntoBoxes, EveryBoxFitsAndTogetherTheyHoldEveryLine)
{
    PasteTarget targets[] = {kPasteTargets[1], kPasteTargets[4], kPasteTargets[5], kPasteTargets[6],
                             CustomPasteTarget(150)};
    for (const PasteTarget& target : targets) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << target.name << " seed " << seed);
            const wxString body = RandomBody(80, seed);
            const PasteBoxes boxes = GroupIntoBoxes(body, target);
            ASSERT_GT(boxes.Count(), 1u);
            long overLong = -1;
            for (size_t line = 0; line < boxes.lines.size() && overLong < 0; ++line) {
                if (!BoxFits(boxes.lines[line], target))
                    overLong = static_cast<long>(line);
            }
            EXPECT_EQ(boxes.overLongLine, overLong);
            wxString joined;
            for (size_t b = 0; b < boxes.Count(); ++b) {
                const wxString box = boxes.BoxText(b);
                EXPECT_TRUE(BoxFits(box, target) || boxes.starts[b + 1] - boxes.starts[b] == 1) << "box " << b;
                // As few boxes as the order allows: the next line would not have fitted.
                if (b + 1 < boxes.Count()) {
                    EXPECT_FALSE(BoxFits(box + wxT("\n") + boxes.lines[boxes.starts[b + 1]], target)) << "box " << b;
                }
                joined += box + wxT("\n");
            }
            // Every line is there, but for empty lines at the end.
            wxString expected = body;
            expected.Replace(wxT("<br/>"), wxT("\n"));
            ASSERT_TRUE(expected.StartsWith(joined));
            EXPECT_EQ(expected.Mid(joined.length()).find_first_not_of(wxT('\n')), wxString::npos);
        }
    }
}

// Twitch joins the lines of a message: every line is a box of its own.
TEST(GroupIntoBoxes, TwitchTakesOneLineABox)
{
    const PasteTarget& twitch = *FindPasteTarget("twitch");
    const PasteBoxes boxes = GroupIntoBoxes(wxT("a<br/>b<br/>c<br/>"), twitch);
    ASSERT_EQ(boxes.Count(), 3u);
    EXPECT_EQ(boxes.BoxText(1), wxT("b"));
}

// A box with nothing in it cannot be sent: empty lines at the end never make a box of
// their own, while empty lines inside the art stay.
TEST(GroupIntoBoxes, NoEmptyBoxAtTheEnd)
{
    const PasteTarget target = CustomPasteTarget(7);
    struct Case {
        const wchar_t* body;
        std::vector<std::wstring> boxes;
    };
    const Case cases[] = {
        {L"abc<br/>def<br/><br/><br/>", {L"abc\ndef"}},
        {L"abcdefg<br/><br/>", {L"abcdefg"}},
        {L"abcdefg<br/><br/>x<br/>", {L"abcdefg", L"\nx"}},
        {L"<br/><br/>", {L"\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << wxString(c.body));
        const PasteBoxes grouped = GroupIntoBoxes(c.body, target);
        ASSERT_EQ(grouped.Count(), c.boxes.size());
        for (size_t b = 0; b < grouped.Count(); ++b)
            EXPECT_EQ(grouped.BoxText(b).ToStdWstring(), c.boxes[b]) << b;
    }
    // Twitch, one line a box: the empty lines at the end go, the one inside stays.
    const PasteBoxes twitch = GroupIntoBoxes(wxT("a<br/><br/>b<br/><br/>"), *FindPasteTarget("twitch"));
    ASSERT_EQ(twitch.Count(), 3u);
    EXPECT_EQ(twitch.BoxText(1), wxT(""));
    EXPECT_EQ(twitch.BoxText(2), wxT("b"));
}

TEST(GroupIntoBoxes, ALineLongerThanTheTargetStandsAloneAndIsNamed)
{
    const PasteTarget target = CustomPasteTarget(10);
    const PasteBoxes boxes = GroupIntoBoxes(wxT("abc<br/>def<br/>0123456789ab<br/>gh<br/>"), target);
    EXPECT_EQ(boxes.overLongLine, 2);
    ASSERT_EQ(boxes.Count(), 3u);
    EXPECT_EQ(boxes.BoxText(0), wxT("abc\ndef"));
    EXPECT_EQ(boxes.BoxText(1), wxT("0123456789ab"));
    EXPECT_EQ(boxes.BoxText(2), wxT("gh"));
    EXPECT_EQ(BoxedBody(boxes), wxT("Box 1 of 3:<br/>abc<br/>def<br/>Box 2 of 3:<br/>0123456789ab<br/>"
                                    "Box 3 of 3:<br/>gh<br/>"));
}

wxImage Noise(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    wxImage image(width, height, false);
    unsigned char* p = image.GetData();
    for (int i = 0; i < width * height * 3; ++i)
        p[i] = static_cast<unsigned char>(rng() % 256);
    return image;
}

// The cells of each line of a body: base characters, marks not counted.
std::vector<int> CellsPerLine(const wxString& body)
{
    std::vector<int> lines(1, 0);
    for (size_t i = 0; i < body.length(); ++i) {
        if (body.compare(i, 5, wxT("<br/>")) == 0) {
            lines.push_back(0);
            i += 4;
        } else if (body[i].GetValue() < 0x300 || body[i].GetValue() > 0x36F) {
            ++lines.back();
        }
    }
    lines.pop_back();
    return lines;
}

TEST(GridSize, ColumnsAndRowsGiveExactlyThatGrid)
{
    const wxImage picture = Noise(333, 171, 5);
    struct Case {
        bool border;
        int width;
        int columns;
        int rows;
    };
    for (const Case c : {Case{true, 180, 40, kNoSize}, Case{false, 120, 77, kNoSize}, Case{true, 180, kNoSize, 9},
                         Case{false, 90, kNoSize, 30}, Case{true, 150, 500, kNoSize}, Case{true, 180, 60, 6},
                         Case{true, 180, 20, 50}}) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << " width " << c.width << " columns " << c.columns
                                        << " rows " << c.rows);
        RunSettings settings;
        settings.border = c.border;
        settings.gridWidth = c.width;
        settings.columns = c.columns;
        settings.rows = c.rows;
        settings.blockMode = true; // every line keeps all its cells
        RunObserver quiet;
        const std::vector<int> lines = CellsPerLine(ConvertPicture(picture, settings, 1, quiet).text);
        ASSERT_FALSE(lines.empty());
        for (const int cells : lines)
            EXPECT_EQ(cells, lines[0]);
        const int columns = lines[0];
        const int rows = static_cast<int>(lines.size());
        if (c.columns != kNoSize && c.rows != kNoSize) {
            EXPECT_LE(columns, c.columns);
            EXPECT_LE(rows, c.rows);
            EXPECT_TRUE(columns == c.columns || rows == c.rows);
        } else if (c.columns != kNoSize) {
            EXPECT_EQ(columns, c.columns);
        } else {
            EXPECT_EQ(rows, c.rows);
        }
        // The aspect of the scaled picture stays the picture's.
        const wxSize scaled = ScaledPictureSize(picture.GetWidth(), picture.GetHeight(), settings);
        EXPECT_NEAR(static_cast<double>(scaled.GetWidth()) / scaled.GetHeight(),
                    static_cast<double>(picture.GetWidth()) / picture.GetHeight(), 0.02 * scaled.GetWidth() / 10);
    }
}

// A size in columns is the number of cells of every line: the blank cells of the border and
// of a white right edge stay, as they do in Block Mode, so that the art keeps its width.
TEST(GridSize, ColumnsKeepTheBlankCellsAtTheLineEnds)
{
    wxImage picture(300, 120);
    picture.SetRGB(wxRect(0, 0, 300, 120), 255, 255, 255);
    picture.SetRGB(wxRect(20, 20, 60, 80), 0, 0, 0); // ink on the left only
    for (const int columns : {41, 12}) {
        RunSettings settings;
        settings.columns = columns;
        RunObserver quiet;
        const std::vector<int> lines = CellsPerLine(ConvertPicture(picture, settings, 1, quiet).text);
        ASSERT_FALSE(lines.empty());
        for (const int cells : lines)
            EXPECT_EQ(cells, columns);
    }
    // Without a size the line ends are trimmed as before.
    RunSettings own;
    RunObserver quiet;
    const std::vector<int> trimmed = CellsPerLine(ConvertPicture(picture, own, 1, quiet).text);
    ASSERT_FALSE(trimmed.empty());
    EXPECT_LT(*std::max_element(trimmed.begin(), trimmed.end()), 300 / 6);
}

// A size that would scale the picture to more pixels than an int counts, or a run to more
// memory than a conversion may take, is refused by name, with the most columns (or rows)
// that fit; nothing is converted.
TEST(GridSize, SizesPastTheScalingLimitsAreRefused)
{
    struct Case {
        int width, height, columns, rows, gridWidth;
        bool refused;
        const char* named; // the scaled size the message names
        bool blur = false;
    };
    for (const Case c : {Case{1, 20000, 200, kNoSize, 180, true, "1180 x 23600000"},
                         Case{1, 100000, 5000, kNoSize, 90, true, "74980 x 2147483647"},
                         Case{20000, 1, kNoSize, 5000, 180, true, nullptr},
                         Case{1, 20000, 200, 300, 180, false, nullptr},
                         Case{1024, 640, 5000, kNoSize, 180, true, "29980 x 18737"},
                         Case{1024, 640, 2000, kNoSize, 180, false, nullptr},
                         Case{1024, 640, 1500, kNoSize, 180, false, nullptr, true},
                         Case{1024, 640, 3000, kNoSize, 180, true, nullptr, true},
                         Case{640, 1024, 3000, 400, 180, false, nullptr},
                         Case{640, 1024, kNoSize, 4000, 180, true, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.columns << " columns, "
                                        << c.rows << " rows" << (c.blur ? ", blurred" : ""));
        RunSettings settings;
        settings.columns = c.columns;
        settings.rows = c.rows;
        settings.gridWidth = c.gridWidth;
        settings.blur = c.blur;
        const wxString problem = ScaledSizeProblem(c.width, c.height, settings);
        EXPECT_EQ(!problem.empty(), c.refused) << problem;
        if (c.named != nullptr) {
            EXPECT_NE(problem.Find(c.named), wxNOT_FOUND) << problem;
        }
        const wxSize scaled = ScaledPictureSize(c.width, c.height, settings);
        EXPECT_EQ(static_cast<int64_t>(scaled.GetWidth()) * scaled.GetHeight() > kMaxScaledPixels ||
                      ScaledRunMemory(c.width, c.height, settings) > kScaledRunMemoryBudget,
                  c.refused);
        // The window's estimate counts the grid of any scaled size, the largest included.
        const GridSize grid = GridSizeOf(scaled.GetWidth(), scaled.GetHeight(), settings);
        EXPECT_GT(grid.columns, 0);
        EXPECT_GT(grid.rows, 0);

        // The size the message names fits, and one more does not.
        int named = 0;
        int PictureSettings::*side = nullptr;
        if (sscanf(problem.utf8_str(), "%*[^:]: at most %d", &named) == 1)
            side = problem.EndsWith(" columns fit.") ? &PictureSettings::columns
                   : problem.EndsWith(" rows fit.")  ? &PictureSettings::rows
                                                     : nullptr;
        if (side != nullptr) {
            RunSettings fitting = settings;
            fitting.*side = named;
            EXPECT_TRUE(ScaledSizeProblem(c.width, c.height, fitting).empty()) << named;
            fitting.*side = named + 1;
            EXPECT_FALSE(ScaledSizeProblem(c.width, c.height, fitting).empty()) << named;
        } else if (c.refused && c.width > 1 && c.height > 1) {
            ADD_FAILURE() << "no size named: " << problem;
        }
    }

    wxImage tall(1, 20000);
    tall.SetRGB(wxRect(0, 0, 1, 20000), 40, 40, 40);
    RunSettings settings;
    settings.columns = 200;
    RunObserver quiet;
    const ConversionResult result = ConvertPicture(tall, settings, 2, quiet);
    EXPECT_FALSE(result.sizeProblem.empty());
    EXPECT_TRUE(result.text.empty());
}

TEST(LargestFittingColumns, TheAnswerFitsAndOneMoreDoesNot)
{
    const wxImage picture = Noise(600, 200, 8);
    for (const long limit : {300L, 700L}) {
        RunSettings settings;
        settings.reading = PictureReading::Photo;
        settings.target = CustomPasteTarget(limit);
        RunObserver quiet;
        ASSERT_GE(ConvertPicture(picture, settings, 1, quiet).boxes.overLongLine, 0) << "too long as it is";
        const int columns = LargestFittingColumns(picture, settings, 2);
        SCOPED_TRACE(testing::Message() << "limit " << limit << " columns " << columns);
        ASSERT_GT(columns, 1);
        settings.columns = columns;
        EXPECT_EQ(ConvertPicture(picture, settings, 1, quiet).boxes.overLongLine, -1);
        settings.columns = columns + 1;
        EXPECT_GE(ConvertPicture(picture, settings, 1, quiet).boxes.overLongLine, 0);
    }
}

// For a chat the suggestion also fits the message column: a line of that many characters
// of the place's font is at most 500 px wide, although Discord's 2000 characters would take
// wider lines of this picture.
TEST(LargestFittingColumns, AChatsLinesFitItsMessageColumn)
{
    const wxImage picture = Noise(6000, 60, 9);
    RunSettings settings;
    settings.reading = PictureReading::Photo;
    settings.detail = 0; // few marks: lines are long in columns before they are in characters
    settings.target = *FindPasteTarget("discord");
    RunObserver quiet;
    ASSERT_GE(ConvertPicture(picture, settings, 1, quiet).boxes.overLongLine, 0) << "too long as it is";
    const int columns = LargestFittingColumns(picture, settings, 2);
    const MeasuredFontProfile& noto = MeasuredProfile(FontProfileId::Discord);
    EXPECT_LE(columns * noto.advance[0], kChatMessageWidth);
    EXPECT_GT((columns + 1) * noto.advance[0], kChatMessageWidth);
    EXPECT_EQ(MessageWidthColumns(CustomPasteTarget(4000), L'.'), 0);
}

} // namespace
