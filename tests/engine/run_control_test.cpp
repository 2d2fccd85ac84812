// How a value-path run is carried out: a stop flag set from outside ends it after whole
// lines (on one thread or several), the count of dark cells is asked for separately, and
// the search for the widest art that fits gives up when stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include <wx/image.h>

#include "engine/convert_picture.h"
#include "engine/fitting_columns.h"
#include "engine/paste_target.h"

namespace {

// Dark blocks, grey stripes and white: solid, mixed and blank cells on every row.
wxImage Blocks(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char grey = 255;
            if ((x / 40 + y / 20) % 3 == 0)
                grey = 0;
            else if ((x / 40 + y / 20) % 3 == 1)
                grey = (x + y) % 7 < 3 ? 90 : 255;
            image.SetRGB(x, y, grey, grey, grey);
        }
    }
    return image;
}

// Sets the stop flag once `rows` rows are closed (zero: before the run starts).
class StopAfterRows : public RunObserver {
public:
    StopAfterRows(std::atomic<bool>& stop, int rows) : m_stop(stop), m_rows(rows)
    {
        if (rows == 0)
            m_stop = true;
    }
    void OnRowClosed(const wxString& text, size_t unchangedLength) override
    {
        (void)text;
        (void)unchangedLength;
        if (++m_closed == m_rows)
            m_stop = true;
    }
    int Closed() const { return m_closed; }

private:
    std::atomic<bool>& m_stop;
    const int m_rows;
    int m_closed = 0;
};

// The first `count` lines of a body, each with its line break.
wxString FirstLines(const wxString& body, int count)
{
    size_t end = 0;
    for (int i = 0; i < count; ++i) {
        const size_t at = body.find("<br/>", end);
        if (at == wxString::npos)
            return body;
        end = at + 5;
    }
    return body.substr(0, end);
}

TEST(RunControl, StopFlagEndsTheRunAfterWholeLines)
{
    const wxImage picture = Blocks(400, 300);
    RunSettings settings;
    settings.speedMode = false;
    RunObserver quiet;
    const ConversionResult whole = ConvertPicture(picture, settings, 1, quiet);
    ASSERT_FALSE(whole.stopped);
    struct Case {
        int threads;
        int rows; // closed before the flag is set
    };
    const Case cases[] = {{1, 1}, {1, 6}, {2, 1}, {2, 6}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threads << " threads, stopped after " << c.rows << " rows");
        std::atomic<bool> stop{false};
        StopAfterRows observer(stop, c.rows);
        RunControl control;
        control.workerThreads = c.threads;
        control.stop = &stop;
        const ConversionResult result = ConvertPicture(picture, settings, control, observer);
        EXPECT_TRUE(result.stopped);
        EXPECT_FALSE(result.lineTooLong);
        EXPECT_EQ(observer.Closed(), c.rows);
        EXPECT_TRUE(result.text == FirstLines(whole.text, c.rows)) << result.text.length();
        EXPECT_EQ(result.charCount, static_cast<double>(result.text.length() - 5 * c.rows));
    }
}

TEST(RunControl, FlagSetBeforeTheRunStopsItWithinTheFirstLine)
{
    const wxImage picture = Blocks(400, 300);
    RunSettings settings;
    settings.speedMode = false;
    RunObserver quiet;
    const wxString firstLine = FirstLines(ConvertPicture(picture, settings, 1, quiet).text, 1);
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        std::atomic<bool> stop{true};
        StopAfterRows observer(stop, 0);
        RunControl control;
        control.workerThreads = threads;
        control.stop = &stop;
        const ConversionResult result = ConvertPicture(picture, settings, control, observer);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(observer.Closed(), 1);
        EXPECT_FALSE(result.text.empty());
        // Rows fitted on several threads are whole; the cell-by-cell walk stops at a tick,
        // within the row.
        if (threads > 1) {
            EXPECT_TRUE(result.text == firstLine);
        } else {
            EXPECT_EQ(result.text.find("<br/>"), wxString::npos);
            EXPECT_LT(result.text.length(), firstLine.length());
        }
    }
}

TEST(RunControl, UnsetFlagAndThreadsLeaveTheResultAsItIs)
{
    const wxImage picture = Blocks(400, 300);
    RunSettings settings;
    settings.speedMode = false;
    RunObserver quiet;
    const ConversionResult plain = ConvertPicture(picture, settings, 1, quiet);
    std::atomic<bool> stop{false};
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        RunControl control;
        control.workerThreads = threads;
        control.stop = &stop;
        const ConversionResult result = ConvertPicture(picture, settings, control, quiet);
        EXPECT_FALSE(result.stopped);
        EXPECT_TRUE(result.text == plain.text);
        EXPECT_EQ(result.markCount, plain.markCount);
        EXPECT_EQ(result.charCount, plain.charCount);
    }
}

TEST(RunControl, DarkCellsAreCountedWhenAskedForWithoutSpeedMode)
{
    const wxImage picture = Blocks(400, 300);
    RunSettings settings;
    settings.speedMode = false;
    RunObserver quiet;
    RunControl counting;
    counting.countSolidCells = true;
    const ConversionResult counted = ConvertPicture(picture, settings, counting, quiet);
    const ConversionResult uncounted = ConvertPicture(picture, settings, RunControl(), quiet);
    EXPECT_TRUE(counted.text == uncounted.text);
    EXPECT_EQ(counted.cellTally.cells, uncounted.cellTally.cells);
    EXPECT_GT(counted.cellTally.solidCells, 0);
    EXPECT_EQ(uncounted.cellTally.solidCells, 0);
}

TEST(RunControl, StoppedSearchForTheWidestArtGivesUp)
{
    const wxImage picture = Blocks(900, 120);
    RunSettings settings;
    settings.target = CustomPasteTarget(150);
    std::atomic<bool> stop{false};
    RunControl control;
    control.stop = &stop;
    const int columns = LargestFittingColumns(picture, settings, control);
    ASSERT_GT(columns, 0);
    EXPECT_EQ(columns, LargestFittingColumns(picture, settings, 1));
    stop = true;
    EXPECT_EQ(LargestFittingColumns(picture, settings, control), -1);
}

} // namespace
