// The run controller on its own, with a plain frame that its runs report to and a record
// of what it shows: a run's end fills the gauge, tells the counts, shows its document and
// keeps its art and text; a stopped run keeps what it made; a run retired for a new picture
// winds down unheard; a moving change settles once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/weakref.h>

#include "engine/convert_picture.h"
#include "support/gui_test_util.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/run_controller.h"

namespace {

// Fixture that builds a bare frame and a RunController whose display and result calls only record
// into the fields below, so each test reads what the controller showed without any real panes.
class RunControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // conversionSettings is global state that runs write (outputText, charCount,
        // cancelRequested), so it is reset both here and in TearDown to keep tests apart.
        ResetConversionSettings();
        window = new wxFrame(nullptr, wxID_ANY, "runs");
        RunController::Calls calls;
        calls.display.setGaugeRange = [this](int range) { gaugeRange = range; };
        calls.display.setGauge = [this](int value) { gauge = value; };
        calls.display.pulseGauge = [] {};
        calls.display.showStatus = [this](const wxString& text) { status = text; };
        calls.display.pushStatus = [](const wxString&) {};
        calls.display.popStatus = [] {};
        calls.display.busyChanged = [this] { ++busyChanges; };
        // Each shown document is counted and then released at once.
        calls.showDocument = [this](DocumentFile& document) {
            ++documents;
            document.Release();
        };
        calls.showBody = [this](const wxString&) { ++bodies; };
        calls.look = [] { return DocumentLook::Light; };
        calls.artChanged = [this] { ++artChanges; };
        calls.showError = [this](const wxString& message, const wxString&) { errors.push_back(message); };
        calls.settled = [this] { ++settled; };
        // The lambdas capture this, so the controller must not outlive the fixture; TearDown
        // resets runs before anything else.
        runs = std::make_unique<RunController>(*window, std::move(calls));
    }

    void TearDown() override
    {
        runs.reset();
        // Destroy on a top-level frame is deferred, so the weak reference turns null only once the
        // frame is really deleted; events are pumped until then, for at most 5000.
        wxWeakRef<wxFrame> alive(window);
        window->Destroy();
        krevo_test::PumpEventsUntil([&] { return !alive; }, 5000);
        ResetConversionSettings();
    }

    bool WaitForEnd()
    {
        // Returns false if the run has not ended within the wait, which the callers' ASSERT turns
        // into a stop.
        return krevo_test::PumpEventsUntil([this] { return !runs->IsConverting(); }, 60000);
    }

    static wxString EngineText(const wxImage& picture, const RunSettings& settings)
    {
        // The engine run directly with an observer that is told nothing gives the text the
        // controller's run is expected to keep.
        RunObserver quiet;
        return ConvertPicture(picture, settings, 1, quiet).text;
    }

    wxFrame* window = nullptr;
    std::unique_ptr<RunController> runs;
    int gaugeRange = 0;
    // Starting at -1 rather than 0 means a later check for 0 proves the controller set the gauge
    // to empty itself.
    int gauge = -1;
    wxString status;
    int busyChanges = 0;
    int documents = 0;
    int bodies = 0;
    int artChanges = 0;
    int settled = 0;
    std::vector<wxString> errors;
};

TEST_F(RunControllerTest, RunEndKeepsTheArtAndShowsIt)
{
    const wxImage picture = krevo_test::MixedPicture(160, 100);
    RunSettings settings;
    settings.fillChar = L'-';
    // Start returns before the work is done: the run is converting and running, and no art is made
    // yet.
    runs->Start(picture, settings, wxString());
    EXPECT_TRUE(runs->IsConverting());
    EXPECT_TRUE(runs->IsRunning());
    EXPECT_FALSE(runs->Art().made);
    ASSERT_TRUE(WaitForEnd());

    EXPECT_TRUE(runs->Art().made);
    EXPECT_TRUE(runs->Art().complete);
    EXPECT_TRUE(conversionSettings.outputText == EngineText(picture, settings));
    EXPECT_EQ(status, krevo_test::FinishedStatusFor(krevo_test::CountText(conversionSettings.outputText)));
    EXPECT_EQ(runs->Art().charCount, conversionSettings.charCount);
    EXPECT_GT(gaugeRange, 0);
    // Idle again: the gauge is empty.
    EXPECT_EQ(gauge, 0);
    EXPECT_EQ(documents, 1);
    EXPECT_EQ(bodies, 0);
    // Told when the run started (the art gone) and when it ended.
    EXPECT_EQ(artChanges, 2);
    // At least two: busy is told on the start and the end, and the check allows more.
    EXPECT_GE(busyChanges, 2);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(runs->RunsStarted(), 1u);
    // The art followed is the run's.
    EXPECT_TRUE(runs->Follows(settings));
    settings.fillChar = L'.';
    EXPECT_FALSE(runs->Follows(settings));
}

TEST_F(RunControllerTest, StoppedRunKeepsTheLinesItMade)
{
    // A large photo at maximum detail without speed mode, so the run is still going when Stop is
    // called.
    const wxImage picture = krevo_test::MixedPicture(2400, 1600);
    RunSettings settings;
    settings.speedMode = false;
    settings.reading = PictureReading::Photo;
    settings.detail = kDetailRange.maximum;
    runs->Start(picture, settings, wxString());
    // Stop ends running at once, but the run stays converting until its work winds down.
    runs->Stop();
    EXPECT_FALSE(runs->IsRunning());
    EXPECT_TRUE(runs->IsConverting());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(runs->Art().made);
    EXPECT_FALSE(runs->Art().complete);
    EXPECT_TRUE(conversionSettings.cancelRequested);
    // What a stopped run kept is a prefix of the full engine text for the same input.
    EXPECT_TRUE(EngineText(picture, settings).StartsWith(conversionSettings.outputText));
    EXPECT_EQ(documents, 1);
    // Not "Finished": how far it got.
    EXPECT_TRUE(status.StartsWith("Stopped: ")) << status.utf8_string();
    EXPECT_EQ(status.Find("Finished"), wxNOT_FOUND);
    EXPECT_EQ(gauge, 0);
}

TEST_F(RunControllerTest, RetiredRunWindsDownUnheard)
{
    RunSettings settings;
    settings.speedMode = false;
    runs->Start(krevo_test::MixedPicture(1200, 800), settings, wxString());
    // Retire makes the controller idle at once so a new Start can follow, while the first run's
    // later reports must not reach the calls.
    runs->Retire();
    EXPECT_FALSE(runs->IsConverting());
    const int artChangesBefore = artChanges;
    const wxImage small = krevo_test::MixedPicture(100, 60);
    runs->Start(small, settings, wxString());
    ASSERT_TRUE(WaitForEnd());
    // Let anything the first run could still send arrive.
    krevo_test::PumpEventsFor(300);
    EXPECT_EQ(runs->RunsStarted(), 2u);
    EXPECT_EQ(documents, 1);
    // Only the second run's start and end change the art, and one document in all shows the
    // retired run showed none.
    EXPECT_EQ(artChanges, artChangesBefore + 2);
    EXPECT_TRUE(conversionSettings.outputText == EngineText(small, settings));
    EXPECT_EQ(status, krevo_test::FinishedStatusFor(krevo_test::CountText(conversionSettings.outputText)));
}

TEST_F(RunControllerTest, MovingChangesSettleOnce)
{
    runs->SetSettleTime(50);
    // A second Settle before the first fires is merged into it: one settled call, not two.
    runs->Settle();
    runs->Settle();
    EXPECT_TRUE(runs->IsSettling());
    EXPECT_TRUE(krevo_test::PumpEventsUntil([this] { return settled > 0; }, 10000));
    // Further pumping gives a second settled call the time to show up if it were sent.
    krevo_test::PumpEventsFor(200);
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(runs->IsSettling());
    // Stopped settling, it says nothing.
    runs->Settle();
    // StopSettling right after Settle means settled never fires, so the count stays at one.
    runs->StopSettling();
    krevo_test::PumpEventsFor(200);
    EXPECT_EQ(settled, 1);
}

} // namespace
