// A reading of the window stopped half-way: the picture drawn in a child process (an SVG
// document that would draw for most of a minute) is given up at once, the reading's
// thread ends and its end still reaches the window, as stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <wx/event.h>

#include "support/endless_svg.h"
#include "support/gui_test_util.h"
#include "ui/picture_reader.h"

namespace {

TEST(PictureReaderTest, AStoppedReadingOfAnEndlessDrawingEndsAsStopped)
{
    wxEvtHandler target;
    bool ended = false;
    PictureLoadResult loaded;
    {
        PictureSource source;
        source.bytes = EndlessSvg();
        source.name = "endless";
        PictureReader reader(target, 7, std::move(source), [&](unsigned number, ReadPicture& read) {
            EXPECT_EQ(number, 7u);
            ended = true;
            loaded = read.loaded;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reader.Stop();
        // Going, the reader waits for its thread.
    }
    target.ProcessPendingEvents();
    ASSERT_TRUE(ended);
    EXPECT_EQ(loaded.status, PictureLoadStatus::Stopped) << loaded.message.utf8_string();
    EXPECT_EQ(loaded.message.utf8_string(), "Reading \"endless\" was stopped.");
}

} // namespace
