// What start-up does besides finding the runtime: the picture named on the command line
// (read as the program reads it, made absolute), the main window made with the settings
// file and converting that picture once events run, and error boxes titled with the
// program's name alone.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/main_window.h"
#include "app/start_options.h"
#include "app/titled_log.h"
#include "support/gui_test_util.h"
#include "support/program_run.h"
#include "ui/conversion_settings.h"
#include "ui/krevo_frame.h"
#include "ui/picture_opener.h"
#include "ui/run_controller.h"
#include "ui/settings_file.h"

namespace {

using krevo_test::PumpEventsUntil;

// ---- The command line -------------------------------------------------------------------

struct ParsedLine {
    int status = -1; // wxCmdLineParser::Parse: 0 when the line was read
    wxString picture;
};

ParsedLine Parse(const std::vector<const char*>& arguments)
{
    std::vector<char*> argv;
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    wxCmdLineParser parser(static_cast<int>(arguments.size()), argv.data());
    DescribePictureParameter(parser);
    ParsedLine parsed;
    parsed.status = parser.Parse(false);
    if (parsed.status == 0)
        parsed.picture = PictureArgument(parser, "/home/someone/pictures");
    return parsed;
}

TEST(PictureArgument, IsTheFirstParameterMadeAbsolute)
{
    const struct {
        const char* name;
        std::vector<const char*> line;
        const char* picture;
    } cases[] = {
        {"none", {"krevoimg"}, ""},
        {"relative", {"krevoimg", "cat.png"}, "/home/someone/pictures/cat.png"},
        {"absolute", {"krevoimg", "/data/dog.jpg"}, "/data/dog.jpg"},
        {"up a folder", {"krevoimg", "../other/bird.gif"}, "/home/someone/other/bird.gif"},
        {"spaces and accents", {"krevoimg", "my café picture.webp"}, "/home/someone/pictures/my café picture.webp"},
        // A desktop passes one file; of several, the first is opened.
        {"several", {"krevoimg", "/a.png", "/b.png"}, "/a.png"},
        // A name that looks like an option, after the end of the options.
        {"after --", {"krevoimg", "--", "-dash.png"}, "/home/someone/pictures/-dash.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedLine parsed = Parse(c.line);
        ASSERT_EQ(parsed.status, 0);
        EXPECT_EQ(parsed.picture.utf8_string(), c.picture);
    }
    // An option the program does not know is refused, not taken for a picture.
    wxLogNull quiet;
    EXPECT_NE(Parse({"krevoimg", "--frobnicate"}).status, 0);
}

// --help and --version are answered before the window toolkit starts; a picture named
// like them after "--" is a picture, and any other line starts the window.
TEST(EarlyAnswer, HelpAndVersionBeforeTheOptionsEnd)
{
    const struct {
        const char* name;
        std::vector<const char*> line;
        const char* starts; // null: no early answer
    } cases[] = {
        {"help", {"krevoimg", "--help"}, "Usage: krevoimg [PICTURE]\n"},
        {"short help", {"krevoimg", "-h"}, "Usage: krevoimg [PICTURE]\n"},
        {"version", {"krevoimg", "--version"}, "krevoimg " KREVO_VERSION "\n"},
        {"version after a picture", {"krevoimg", "cat.png", "--version"}, "krevoimg "},
        {"after --", {"krevoimg", "--", "--help"}, nullptr},
        {"picture", {"krevoimg", "cat.png"}, nullptr},
        {"nothing", {"krevoimg"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char*> argv;
        for (const char* a : c.line)
            argv.push_back(const_cast<char*>(a));
        const std::optional<std::string> answer = EarlyAnswer(static_cast<int>(argv.size()), argv.data());
        if (c.starts == nullptr) {
            EXPECT_FALSE(answer.has_value());
        } else {
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(answer->rfind(c.starts, 0), 0u) << *answer;
        }
    }
}

// The built program answers them without a display and ends with status 0.
TEST(EarlyAnswer, TheProgramAnswersWithoutADisplay)
{
    const char* build = std::getenv("KREVO_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    krevo_test::ScratchDir scratch;
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const std::string log = scratch.Path() + "/" + (option + 2) + ".log";
        krevo_test::Environment environment({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
        krevo_test::Process program({std::string(build) + "/krevoimg", option}, environment, log);
        const std::optional<int> status = program.WaitExit(10000);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 0) << krevo_test::ReadFile(log);
        EXPECT_NE(krevo_test::ReadFile(log).find(option[2] == 'h' ? "Usage: krevoimg" : "krevoimg 1"), std::string::npos)
            << krevo_test::ReadFile(log);
    }
}

// ---- The main window at start-up ------------------------------------------------------

// Collects the errors logged while it is the active log.
class ErrorLog : public wxLog {
public:
    ErrorLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            errors.push_back(message);
    }

private:
    wxLog* m_previous;
};

class StartMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.Path().empty());
        hadXdg = wxGetEnv("XDG_CONFIG_HOME", &savedXdg);
        wxSetEnv("XDG_CONFIG_HOME", dir.Path() + "/config");
        ResetConversionSettings();
    }
    void TearDown() override
    {
        if (frame) {
            wxWeakRef<KrevoImgFrame> alive(frame);
            frame->Destroy();
            PumpEventsUntil([&] { return !alive; }, 5000);
        }
        if (hadXdg)
            wxSetEnv("XDG_CONFIG_HOME", savedXdg);
        else
            wxUnsetEnv("XDG_CONFIG_HOME");
        ResetConversionSettings();
    }

    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    krevo_test::ScratchDir dir;
    KrevoImgFrame* frame = nullptr;
    bool hadXdg = false;
    wxString savedXdg;
};

TEST_F(StartMainWindowTest, PictureFromTheCommandLineIsOpenedAndConvertedOnceEventsRun)
{
    const wxString picture = dir.Path() + "/start.png";
    wxImage image(120, 60);
    image.SetRGB(wxRect(0, 0, 60, 60), 0, 0, 0);
    image.SetRGB(wxRect(60, 0, 60, 60), 255, 255, 255);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));

    frame = StartMainWindow(SettingsFilePath(), picture);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(PumpEventsUntil([&] { return Status().StartsWith("Finished: 100% - "); }, 20000))
        << Status().utf8_string();
    ASSERT_TRUE(frame->Picture().IsOk());
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(120, 60));
    EXPECT_FALSE(conversionSettings.outputText.empty());
    EXPECT_EQ(frame->Opener().RecentFiles().GetHistoryFile(0), picture);

    // Closing writes the settings where XDG_CONFIG_HOME says.
    wxWeakRef<KrevoImgFrame> alive(frame);
    frame->Close();
    ASSERT_TRUE(PumpEventsUntil([&] { return !alive; }, 5000));
    frame = nullptr;
    EXPECT_TRUE(wxFileExists(dir.Path() + "/config/krevo-image-creator/settings"));
}

TEST_F(StartMainWindowTest, MissingPictureGivesAnErrorAndTheWindowStays)
{
    ErrorLog log;
    frame = StartMainWindow(SettingsFilePath(), dir.Path() + "/no-such-picture.png");
    ASSERT_TRUE(PumpEventsUntil([&] { return !log.errors.empty(); }, 10000));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].Find("no-such-picture.png"), wxNOT_FOUND) << log.errors[0].utf8_string();
    krevo_test::PumpEventsFor(200);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->Picture().IsOk());
    EXPECT_FALSE(frame->Runs().IsConverting());
    // Nothing was asked: a failed picture from the command line does not open the dialog.
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(StartMainWindowTest, WithoutAPictureNothingIsOpened)
{
    ErrorLog log;
    frame = StartMainWindow(SettingsFilePath(), wxString());
    krevo_test::PumpEventsFor(300);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->Picture().IsOk());
    EXPECT_TRUE(log.errors.empty());
}

// ---- Error boxes ----------------------------------------------------------------------

// Takes the place of every modal dialog: writes down its caption and message and answers
// OK without showing it.
class DialogRecorder : public wxModalDialogHook {
public:
    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }
    struct Shown {
        wxString caption;
        wxString message;
    };
    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        Shown record{dialog->GetTitle(), wxString()};
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            record.caption = box->GetCaption();
            record.message = box->GetMessage();
        }
        shown.push_back(record);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

TEST(TitledLogGui, ErrorBoxesAreTitledWithTheProgramsNameAlone)
{
    const wxString savedName = wxTheApp->GetAppDisplayName();
    wxTheApp->SetAppDisplayName("Krevo-Image Creator");
    DialogRecorder dialogs;
    TitledLogGui* target = new TitledLogGui;
    wxLog* previous = wxLog::SetActiveTarget(target);

    wxLogError("First problem.");
    wxLog::FlushActive();
    wxLogError("Second problem.");
    wxLogWarning("A warning.");
    wxLog::FlushActive();

    delete wxLog::SetActiveTarget(previous);
    wxTheApp->SetAppDisplayName(savedName);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, "Krevo-Image Creator");
    EXPECT_EQ(dialogs.shown[0].message, "First problem.");
    // Messages waiting together come in one box.
    EXPECT_EQ(dialogs.shown[1].caption, "Krevo-Image Creator");
    EXPECT_NE(dialogs.shown[1].message.Find("Second problem."), wxNOT_FOUND);
    EXPECT_NE(dialogs.shown[1].message.Find("A warning."), wxNOT_FOUND);
}

} // namespace
