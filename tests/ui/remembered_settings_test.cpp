// The settings the real window remembers between starts: every panel setting, the last
// folder, the recent files and the window's place are written when the window closes and
// are back in the next window; a first start (no file) is the window as it always
// started; "Reset to defaults" gives that window again; a damaged file is read as far as
// it makes sense and never stops the window. The file itself comes to no harm: a link to
// it stays a link, a file too large to be settings or one that is no regular file is left
// as it is, and a problem with it is told once.
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "engine/run_settings.h"
#include "support/gui_test_util.h"
#include "ui/adjustment_controls.h"
#include "ui/art_bar.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/main_menu.h"
#include "ui/opening_support.h"
#include "ui/picture_group.h"
#include "ui/picture_opener.h"
#include "ui/settings_file.h"
#include "ui/settings_store.h"
#include "ui/size_group.h"

namespace {

using krevo_test::ChangedValues;
using krevo_test::ControlRecord;
using krevo_test::FrameTest;
using krevo_test::PumpEventsUntil;
using krevo_test::RecordSettingControls;

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

class RememberedSettingsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // What a window shows at a start without settings, taken before any file is used.
        firstStart = RecordSettingControls(frame);
        settingsPath = pictures.Path() + "/config/krevo-image-creator/settings";
    }

    // Closes the window as the user does (the settings are written then) and opens the
    // next one with the same settings file.
    void Restart()
    {
        ASSERT_NO_FATAL_FAILURE(CloseWindow());
        OpenWindow();
    }

    void CloseWindow()
    {
        wxWeakRef<KrevoImgFrame> alive(frame);
        frame->Close();
        ASSERT_TRUE(PumpEventsUntil([&] { return !alive; }, 5000));
        frame = nullptr;
    }

    void OpenWindow() { OpenFrame(settingsPath); }


    // Every setting away from its first-start value, as a user sets it.
    void ChangeEverySetting()
    {
        SelectRadio(frame->RadioButton3);
        SetCheckBox(frame->CheckBoxCrop, true);
        MoveSlider(frame->Slider, 31);
        SetCheckBox(frame->CheckBoxAR, false);
        MoveSlider(frame->SliderWidth, 120);
        MoveSlider(frame->SliderHeight, 150);
        SetCheckBox(frame->CheckBoxBorder, false);
        SetCheckBox(frame->CheckBoxBlur, true);
        SetCheckBox(frame->CheckBoxSpeed, false);
        SetCheckBox(frame->CheckBoxPre, true);
        frame->PictureOptions().ChooseReading(PictureReading::BlackAndWhite);
        frame->PictureOptions().TickInvert(true);
        frame->PictureOptions().ChooseGround(TransparentGround::Auto);
        frame->PictureOptions().TickAutomatic(false);
        frame->PictureOptions().MoveThreshold(37);
        frame->PictureOptions().MoveDetail(20);
        frame->PictureOptions().Adjustments().MoveBrightness(-25);
        frame->PictureOptions().Adjustments().MoveContrast(40);
        frame->PictureOptions().Adjustments().MoveGamma(35);
        frame->PictureOptions().Adjustments().TickAutoLevels(true);
        frame->SizeOptions().TickColumns(true);
        frame->SizeOptions().EnterColumns(77);
        frame->SizeOptions().TickRows(true);
        frame->SizeOptions().EnterRows(33);
        frame->Art().ChooseTarget(kCustomTargetIndex);
        frame->Art().EnterCustomCharacters(640);
        // After the target, which turns splitting off.
        SetCheckBox(frame->CheckBoxSplit, true);
        Spin(frame->SpinCtrlSplit, 800);
        frame->Art().TickDark(true);
    }

    // The choices of a radio group that are not chosen at either time do not count.
    std::vector<std::string> Unchanged(const ControlRecord& changed)
    {
        std::vector<std::string> same;
        for (const auto& [key, value] : firstStart) {
            if (value == "not chosen" || key.find(' ') != std::string::npos)
                continue;
            const auto found = changed.find(key);
            if (found != changed.end() && found->second == value)
                same.push_back(key);
        }
        return same;
    }

    void WriteSettingsFile(const std::string& text)
    {
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(settingsPath).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        std::ofstream out(settingsPath.utf8_string(), std::ios::binary);
        out << text;
    }

    ControlRecord firstStart;
    wxString settingsPath;
};

TEST_F(RememberedSettingsTest, FirstStartWithoutASettingsFileIsTheWindowAsItAlwaysStarted)
{
    Restart();
    EXPECT_EQ(RecordSettingControls(frame), firstStart);
    EXPECT_EQ(conversionSettings.tintThreshold, kStartTintThreshold);
    EXPECT_TRUE(frame->Opener().LastFolder().empty());
    EXPECT_EQ(frame->Opener().RecentFiles().GetCount(), 0u);
    // The menu bar stands above the client area, which is as high as the settings need.
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_GT(frame->GetClientSize().y + frame->GetStatusBar()->GetSize().y, 585);
    EXPECT_EQ(frame->GetSize().x, 932);
}

TEST_F(RememberedSettingsTest, EverySettingIsWrittenOnCloseAndBackInTheNextWindow)
{
    Restart();
    ChangeEverySetting();
    const ControlRecord changed = RecordSettingControls(frame);
    // The test reaches every setting control there is.
    EXPECT_TRUE(Unchanged(changed).empty()) << "not changed by the test: " << Join(Unchanged(changed));

    Restart();
    EXPECT_TRUE(wxFileExists(settingsPath));
    const ControlRecord restored = RecordSettingControls(frame);
    EXPECT_EQ(restored, changed) << "differ: " << Join(ChangedValues(changed, restored));

    // And once more, unchanged.
    Restart();
    EXPECT_EQ(RecordSettingControls(frame), changed);
}

TEST_F(RememberedSettingsTest, TintNeverMovedKeepsItsStartThresholdAfterARestart)
{
    // Only the width moves: the tint slider shows 28 and the threshold stays 20.
    Restart();
    MoveSlider(frame->SliderWidth, 100);
    Restart();
    EXPECT_EQ(frame->Slider->GetValue(), kTintStartPosition);
    EXPECT_EQ(conversionSettings.tintThreshold, kStartTintThreshold);
    // Moved to the start position, it gives that position's threshold.
    MoveSlider(frame->Slider, kTintStartPosition);
    Restart();
    EXPECT_EQ(conversionSettings.tintThreshold, TintThresholdForPosition(kTintStartPosition));
}

TEST_F(RememberedSettingsTest, ResetToDefaultsGivesTheFirstStartWindowAndIsRemembered)
{
    Restart();
    const wxString picture = pictures.WritePng("shown.png", krevo_test::MixedPicture(200, 100));
    nextPath = picture;
    ClickAndWaitForRun(frame->ButtonNew);
    ASSERT_TRUE(frame->Picture().IsOk());
    ChangeEverySetting();

    wxCommandEvent reset(wxEVT_MENU, kResetMenuId);
    frame->ProcessWindowEvent(reset);
    // The picture shown leaves the estimate and the automatic threshold to compare.
    ControlRecord afterReset = RecordSettingControls(frame);
    ControlRecord expected = firstStart;
    for (ControlRecord* record : {&afterReset, &expected})
        record->erase("ID_SLIDERTHRESHOLD"), record->erase("ID_STATICTEXTTHRESHOLDVALUE label");
    EXPECT_EQ(afterReset, expected) << "differ: " << Join(ChangedValues(expected, afterReset));
    // The picture and the history stay.
    EXPECT_TRUE(frame->Picture().IsOk());
    EXPECT_EQ(frame->Opener().RecentFiles().GetCount(), 1u);

    Restart();
    ControlRecord restarted = RecordSettingControls(frame);
    EXPECT_EQ(restarted, firstStart) << "differ: " << Join(ChangedValues(firstStart, restarted));
    EXPECT_EQ(frame->Opener().LastFolder(), pictures.Path());
    ASSERT_EQ(frame->Opener().RecentFiles().GetCount(), 1u);
    EXPECT_EQ(frame->Opener().RecentFiles().GetHistoryFile(0), picture);
}

TEST_F(RememberedSettingsTest, LastFolderRecentFilesAndWindowPlaceAreRemembered)
{
    Restart();
    const wxString folder = pictures.Path() + "/with $HOME and spaces";
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString a = folder + "/a.png";
    const wxString b = pictures.WritePng("b.png", krevo_test::MixedPicture(40, 40));
    ASSERT_TRUE(krevo_test::MixedPicture(50, 30).SaveFile(a, wxBITMAP_TYPE_PNG));
    for (const wxString& path : {b, a}) {
        nextPath = path;
        ClickAndWaitForRun(frame->ButtonNew);
    }
    const wxRect place(40, 30, 1000, 640);
    frame->SetSize(place);
    krevo_test::PumpEventsUntil([&] { return frame->GetRect() == place; }, 3000);
    ASSERT_EQ(frame->GetRect(), place);

    Restart();
    EXPECT_EQ(frame->Opener().LastFolder(), folder);
    EXPECT_EQ(frame->Opener().Dialog().folder, folder);
    ASSERT_EQ(frame->Opener().RecentFiles().GetCount(), 2u);
    EXPECT_EQ(frame->Opener().RecentFiles().GetHistoryFile(0), a);
    EXPECT_EQ(frame->Opener().RecentFiles().GetHistoryFile(1), b);
    krevo_test::PumpEventsUntil([&] { return frame->GetRect() == place; }, 3000);
    EXPECT_EQ(frame->GetRect(), place);
    // The first recent file opens from the menu of the new window.
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(frame->Picture().IsOk());
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(50, 30));
}

TEST_F(RememberedSettingsTest, DamagedOrOutOfRangeValuesGiveTheControlsRangeOrTheFirstStartValue)
{
    WriteSettingsFile("[Panel]\n"
                      "Fill=sparkles\n"
                      "Tint=1000\n"
                      "TintMoved=1\n"
                      "Width=-7\n"
                      "Height=abc\n"
                      "Border=2\n"
                      "Blur=1\n"
                      "SplitEvery=99999999999999999999\n"
                      "this line has no equals sign\n"
                      "[Picture\n"
                      "[Picture]\n"
                      "Reading=photo\n"
                      "Detail=250\n"
                      "Threshold=-3\n"
                      "[Size]\n"
                      "ColumnsOn=1\n"
                      "Columns=0\n"
                      "Rows=99999\n"
                      "[PasteInto]\n"
                      "Target=myspace\n"
                      "Custom=\n"
                      "[Window]\n"
                      "X=10\nY=10\nWidth=-400\nHeight=300\n"
                      "[RecentFiles]\n"
                      "file1=/no/such/picture.png\n");
    Restart();
    EXPECT_EQ(frame->RadioButton1->GetValue(), true);     // unknown fill: the first
    EXPECT_EQ(frame->Slider->GetValue(), kTintRange.maximum);
    EXPECT_EQ(conversionSettings.tintThreshold, TintThresholdForPosition(static_cast<int>(kTintRange.maximum)));
    EXPECT_EQ(frame->SliderWidth->GetValue(), kGridRange.minimum);
    EXPECT_EQ(frame->SliderHeight->GetValue(), kGridStart);
    EXPECT_TRUE(frame->CheckBoxBorder->GetValue()); // neither 0 nor 1
    EXPECT_TRUE(frame->CheckBoxBlur->GetValue());
    EXPECT_TRUE(PaneControl<wxRadioButton>("ID_RADIOPHOTO")->GetValue());
    EXPECT_EQ(frame->SpinCtrlSplit->GetValue(), kSplitStart);
    EXPECT_EQ(PaneControl<wxSlider>("ID_SLIDERDETAIL")->GetValue(), kDetailRange.maximum);
    EXPECT_TRUE(PaneControl<wxCheckBox>("ID_CHECKBOXCOLUMNS")->GetValue());
    EXPECT_EQ(PaneControl<wxSpinCtrl>("ID_SPINCTRLCOLUMNS")->GetValue(), kColumnsRange.minimum);
    EXPECT_EQ(PaneControl<wxSpinCtrl>("ID_SPINCTRLROWS")->GetValue(), kRowsRange.maximum);
    EXPECT_EQ(PaneControl<wxChoice>("ID_CHOICETARGET")->GetSelection(), 0);
    EXPECT_EQ(PaneControl<wxSpinCtrl>("ID_SPINCTRLCUSTOM")->GetValue(), kCustomTargetStart);
    // Whatever the file's other lines, the window works: it opens and converts a picture.
    nextPath = pictures.WritePng("after.png", krevo_test::MixedPicture(80, 40));
    ClickAndWaitForRun(frame->ButtonNew);
    EXPECT_TRUE(StatusText().StartsWith("Finished: 100% - ")) << StatusText().utf8_string();

    // A file that is not text at all, and a folder where the file should be.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "binary");
        ASSERT_NO_FATAL_FAILURE(CloseWindow());
        wxRemoveFile(settingsPath);
        if (folder)
            ASSERT_TRUE(wxFileName::Mkdir(settingsPath));
        else
            WriteSettingsFile(std::string("\x00\xff\xfe\x80\x81[Panel]\x00Tint=\xff\n", 19));
        OpenWindow();
        const ControlRecord record = RecordSettingControls(frame);
        EXPECT_EQ(record, firstStart) << "differ: " << Join(ChangedValues(firstStart, record));
        // A folder in the way cannot be written over; the damaged file can.
        EXPECT_EQ(frame->SaveSettings(), !folder);
        if (folder)
            wxFileName::Rmdir(settingsPath);
    }
}

TEST_F(RememberedSettingsTest, TextOutsideAsciiIsReadBackWhole)
{
    // Two-byte characters across the first kilobytes, where a reader taking the file in
    // pieces would cut one.
    std::string folder = "/pictures/";
    for (int i = 0; i < 1500; ++i)
        folder += "\xC3\xA9";
    WriteSettingsFile("[Files]\nLastFolder=" + folder + "\n");
    Restart();
    EXPECT_EQ(frame->Opener().LastFolder(), wxString::FromUTF8(folder));
    EXPECT_TRUE(messages.empty());
}

std::string ReadWhole(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What changes when a file is written or replaced: its inode, size and time of change.
struct FileState {
    ino_t inode = 0;
    off_t size = 0;
    long long changedNs = 0;
    bool operator==(const FileState& other) const
    {
        return inode == other.inode && size == other.size && changedNs == other.changedNs;
    }
};

void PrintTo(const FileState& state, std::ostream* os)
{
    *os << "inode " << state.inode << ", " << state.size << " bytes, changed at " << state.changedNs;
}

FileState StateOf(const wxString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.utf8_string().c_str(), &info), 0);
    return {info.st_ino, info.st_size, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

bool IsLink(const wxString& path)
{
    struct stat info {};
    return ::lstat(path.utf8_string().c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A settings file kept elsewhere (a folder of dotfiles) and linked to: the settings are
// written to the file linked to, also when it does not exist yet, and the link stays.
TEST_F(RememberedSettingsTest, ALinkedSettingsFileIsWrittenThroughTheLink)
{
    const wxString dotfiles = pictures.Path() + "/dotfiles";
    ASSERT_TRUE(wxFileName::Mkdir(dotfiles));
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(settingsPath).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const struct {
        const char* name;
        const char* linkText; // what the link holds (null: the target's absolute path)
        wxString target;
        bool targetExists;
        bool throughASecondLink;
    } cases[] = {
        {"absolute link to a file", nullptr, dotfiles + "/krevo", true, false},
        {"relative link to a file", "../../dotfiles/krevo-relative", dotfiles + "/krevo-relative", true, false},
        {"link to a file not made yet", nullptr, dotfiles + "/krevo-new", false, false},
        {"link to a link to a file", nullptr, dotfiles + "/krevo-second", true, true},
    };
    int width = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(CloseWindow());
        wxRemoveFile(settingsPath);
        if (c.targetExists) {
            std::ofstream(c.target.utf8_string()) << "[Panel]\nWidth=" << width << "\n";
            ASSERT_TRUE(wxFileExists(c.target));
        }
        wxString linkText = c.linkText ? wxString(c.linkText) : c.target;
        if (c.throughASecondLink) {
            const wxString middle = dotfiles + "/middle";
            wxRemoveFile(middle);
            ASSERT_EQ(::symlink(c.target.utf8_string().c_str(), middle.utf8_string().c_str()), 0);
            linkText = middle;
        }
        ASSERT_EQ(::symlink(linkText.utf8_string().c_str(), settingsPath.utf8_string().c_str()), 0);
        OpenWindow();
        if (c.targetExists) {
            EXPECT_EQ(frame->SliderWidth->GetValue(), width);
        }
        width += 10;
        MoveSlider(frame->SliderWidth, width);
        Restart();
        EXPECT_TRUE(IsLink(settingsPath));
        EXPECT_NE(ReadWhole(c.target).find("Width=" + std::to_string(width)), std::string::npos) << ReadWhole(c.target);
        EXPECT_EQ(frame->SliderWidth->GetValue(), width);
    }
    EXPECT_TRUE(messages.empty());
}

// A file far larger than settings are is neither read (its settings do not show) nor
// written over, and the user is told once, at the start.
TEST_F(RememberedSettingsTest, AnOversizedSettingsFileIsLeftAsItIsAndToldOnce)
{
    const std::string settings = "[Panel]\nWidth=120\n";
    const struct {
        const char* name;
        uint64_t size;
    } cases[] = {
        {"just over the most read", kMostSettingsBytes + 1},
        {"100 MB", uint64_t{100} << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(CloseWindow());
        messages.clear();
        // Settings first, then comment lines up to the size (the last one perhaps cut).
        std::string text = settings;
        const std::string comment = "# " + std::string(1000, 'x') + "\n";
        const uint64_t written = std::min<uint64_t>(c.size, 4 << 20);
        while (text.size() + comment.size() <= written)
            text += comment;
        text += std::string(written - text.size(), '#');
        WriteSettingsFile(text);
        // A larger file is sparse beyond the bytes written.
        ASSERT_EQ(::truncate(settingsPath.utf8_string().c_str(), static_cast<off_t>(c.size)), 0);
        const FileState before = StateOf(settingsPath);

        OpenWindow();
        EXPECT_EQ(frame->SliderWidth->GetValue(), kGridStart);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.Contains("settings file")) << messages[0].text;
        EXPECT_TRUE(messages[0].text.Contains(settingsPath)) << messages[0].text;
        MoveSlider(frame->SliderWidth, 150);
        ASSERT_NO_FATAL_FAILURE(CloseWindow());
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(StateOf(settingsPath), before);
        OpenWindow();
    }
}

// A pipe where the settings file should be is not opened (reading it would wait for a
// writer) and not replaced; the user is told once.
TEST_F(RememberedSettingsTest, APipeInPlaceOfTheSettingsFileIsNeitherReadNorReplaced)
{
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(settingsPath).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_EQ(::mkfifo(settingsPath.utf8_string().c_str(), 0600), 0);
    OpenWindow();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.Contains("not a regular file")) << messages[0].text;
    EXPECT_FALSE(frame->SaveSettings());
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
    struct stat info {};
    ASSERT_EQ(::lstat(settingsPath.utf8_string().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(messages.size(), 1u);
}

// Settings that cannot be saved (a file where the settings folder should be) are told of
// once a session, however often the window saves; the file in the way stays.
TEST_F(RememberedSettingsTest, AFailedSaveIsToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
    const wxString folder = wxFileName(settingsPath).GetPath();
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(folder).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::ofstream(folder.utf8_string()) << "not a folder\n";
    OpenWindow();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(frame->SaveSettings());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.Contains("could not be saved")) << messages[0].text;
    EXPECT_FALSE(frame->SaveSettings());
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ReadWhole(folder), "not a folder\n");
}

TEST(SettingsFilePath, FollowsXdgConfigHomeOrElseTheHomeFolder)
{
    wxString savedXdg;
    wxString savedHome;
    const bool hadXdg = wxGetEnv("XDG_CONFIG_HOME", &savedXdg);
    wxGetEnv("HOME", &savedHome);
    const struct {
        const char* name;
        const char* xdg; // null: unset
        const char* expected;
    } cases[] = {
        {"set", "/tmp/krevo-xdg", "/tmp/krevo-xdg/krevo-image-creator/settings"},
        {"unset", nullptr, "/tmp/krevo-home/.config/krevo-image-creator/settings"},
        {"empty", "", "/tmp/krevo-home/.config/krevo-image-creator/settings"},
        {"relative", "relative/dir", "/tmp/krevo-home/.config/krevo-image-creator/settings"},
    };
    wxSetEnv("HOME", "/tmp/krevo-home");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.xdg)
            wxSetEnv("XDG_CONFIG_HOME", c.xdg);
        else
            wxUnsetEnv("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsFilePath(), c.expected);
    }
    wxSetEnv("HOME", savedHome);
    if (hadXdg)
        wxSetEnv("XDG_CONFIG_HOME", savedXdg);
    else
        wxUnsetEnv("XDG_CONFIG_HOME");
}

} // namespace
