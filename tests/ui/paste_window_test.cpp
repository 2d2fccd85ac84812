// Art that fits where it is pasted, from the real window: the art copied with Ctrl+Shift+C
// and saved with Save As equals what the command line writes, a chosen box is copied
// alone, a dark target darkens the preview and inverts a photo, and a line that no box
// takes brings the offer of the widest art that fits.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "engine/convert_picture.h"
#include "engine/paste_target.h"
#include "output/document_format.h"
#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/art_bar.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/picture_group.h"
#include "ui/run_controller.h"

namespace {

using krevo_test::FrameTest;

constexpr int kDiscordIndex = 1;
constexpr int kTelegramIndex = 6;
constexpr int kCustomIndex = 7;

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string ReadAll(FILE* stream)
{
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

// What the built krevoimg-cli writes to standard output for `picture` with `options`.
std::string CliText(const wxString& picture, const std::string& options)
{
    const char* build = std::getenv("KREVO_BUILD_DIR");
    EXPECT_NE(build, nullptr) << "KREVO_BUILD_DIR is not set (run through ctest)";
    const std::string command = Quoted(std::string(build ? build : ".") + "/krevoimg-cli") + " --quiet " +
                                options + " " + Quoted(picture.utf8_string()) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::string();
    const std::string out = ReadAll(pipe);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return out;
}

std::string ReadFile(const wxString& path)
{
    FILE* file = std::fopen(path.utf8_str(), "rb");
    if (!file)
        return std::string();
    const std::string bytes = ReadAll(file);
    std::fclose(file);
    return bytes;
}

// The clipboard's text, or "(none)" when it offers no text.
struct ClipboardContent {
    std::string text = "(none)";
    bool offersHtml = true;
};

ClipboardContent ReadClipboard()
{
    ClipboardContent content;
    wxClipboardLocker locker;
    if (!locker)
        return content;
    content.offersHtml = wxTheClipboard->IsSupported(wxDF_HTML);
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
        content.text = data.GetText().utf8_string();
    return content;
}

void PutOnClipboard(const wxString& text)
{
    wxClipboardLocker locker;
    ASSERT_FALSE(!locker);
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

class PasteWindowTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->SetSavePathSelector([this](wxWindow*) { return nextSavePath; });
    }

    // Runs a conversion of `picture` the way the user does: the first Calculate asks for it.
    void Calculate(const wxString& picture)
    {
        nextPath = picture;
        ClickAndWaitForRun(frame->Button);
        ASSERT_FALSE(frame->Runs().IsConverting());
    }

    void PressCopyKeys() { PressKeys("ctrl+shift+c"); }

    // Waits until the clipboard holds something other than `before`.
    ClipboardContent WaitForClipboardChange(const std::string& before)
    {
        ClipboardContent content;
        krevo_test::PumpEventsUntil(
            [&] {
                content = ReadClipboard();
                return content.text != before;
            },
            10000);
        return content;
    }

    wxString nextSavePath;
};

TEST_F(PasteWindowTest, CopyKeysPutTheArtOrTheChosenBoxOnTheClipboardAsTheCommandLineWritesIt)
{
    const wxString picture = pictures.WritePng("mixed.png", krevo_test::MixedPicture(480, 320));
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    frame->Art().ChooseTarget(kDiscordIndex);
    Calculate(picture);
    const size_t boxes = frame->Runs().Art().boxes.Count();
    ASSERT_GE(boxes, 3u) << "the picture must make several boxes for Discord";
    EXPECT_TRUE(PaneControl<wxSpinCtrl>("ID_SPINCTRLBOX")->IsEnabled());
    EXPECT_EQ(PaneControl<wxSpinCtrl>("ID_SPINCTRLBOX")->GetMax(), static_cast<int>(boxes));

    // Whole art, a middle box and the last box; each key press is seen to change the
    // clipboard, which starts with a marker.
    const struct {
        int box;
        std::string cliOptions;
    } cases[] = {
        {0, "--format text --photo --target discord"},
        {2, "--photo --target discord --box 2"},
        {static_cast<int>(boxes), "--photo --target discord --box " + std::to_string(boxes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "box " << c.box);
        const std::string expected = CliText(picture, c.cliOptions);
        ASSERT_GT(expected.size(), 100u);
        PutOnClipboard("marker");
        frame->Art().ChooseBox(c.box);
        // The focus may be anywhere: the preview, where the key would otherwise be the
        // browser's, takes it here.
        if (c.box == 2)
            frame->Browser->SetFocus();
        ASSERT_NO_FATAL_FAILURE(PressCopyKeys());
        const ClipboardContent copied = WaitForClipboardChange("marker");
        EXPECT_EQ(copied.text, expected);
        EXPECT_FALSE(copied.offersHtml);
    }
    // A box alone is one of the art's boxes, without the heading the whole art has.
    const std::string second = CliText(picture, "--photo --target discord --box 2");
    EXPECT_EQ(second.find("Box 2 of"), std::string::npos);
    EXPECT_NE(CliText(picture, "--format text --photo --target discord").find(second), std::string::npos);
}

TEST_F(PasteWindowTest, SaveAsWritesTextAndDocumentByTheExtensionAndLeavesNothingElse)
{
    const wxString picture = pictures.WritePng("mixed.png", krevo_test::MixedPicture(320, 160));
    frame->Art().ChooseTarget(kTelegramIndex);
    Calculate(picture);
    ASSERT_TRUE(PaneControl<wxButton>("ID_BUTTONSAVE")->IsEnabled());

    // Offered first beside the picture, under its name.
    EXPECT_EQ(frame->SaveSuggestion().folder, pictures.Path());
    EXPECT_EQ(frame->SaveSuggestion().name, "mixed-art.txt");

    krevo_test::PictureDir saved;
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"art.txt", CliText(picture, "--format text --target telegram")},
        {"art.xhtml", DocumentBytes(conversionSettings.outputText, DocumentFormat::Html)},
        {"art.html", CliText(picture, "--format html --target telegram")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextSavePath = saved.Path() + "/" + c.name;
        frame->Art().ClickSaveAs();
        EXPECT_EQ(ReadFile(nextSavePath), c.expected);
        EXPECT_NE(StatusText().Find(nextSavePath), wxNOT_FOUND) << StatusText();
    }
    wxArrayString names;
    wxDir::GetAllFiles(saved.Path(), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(names.size(), std::size(cases));
    // Then in the folder saved to last.
    EXPECT_EQ(frame->SaveSuggestion().folder, saved.Path());
    EXPECT_EQ(frame->SaveSuggestion().name, "mixed-art.txt");

    // A place that cannot be written is told, and the window goes on.
    nextSavePath = saved.Path() + "/no-such-folder/art.txt";
    frame->Art().ClickSaveAs();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.Find("no-such-folder"), wxNOT_FOUND) << messages[0].text;
    EXPECT_TRUE(StatusText().StartsWith("The art was not saved: ")) << StatusText();
    EXPECT_FALSE(wxFileName::FileExists(nextSavePath));
    EXPECT_TRUE(PaneControl<wxButton>("ID_BUTTONSAVE")->IsEnabled());
    // A failed save leaves the folder offered as it was.
    EXPECT_EQ(frame->SaveSuggestion().folder, saved.Path());
}

TEST_F(PasteWindowTest, NothingToCopyOrSaveBeforeARun)
{
    EXPECT_FALSE(PaneControl<wxButton>("ID_BUTTONCOPY")->IsEnabled());
    EXPECT_FALSE(PaneControl<wxButton>("ID_BUTTONSAVE")->IsEnabled());
    PutOnClipboard("marker");
    ASSERT_NO_FATAL_FAILURE(PressCopyKeys());
    EXPECT_TRUE(krevo_test::PumpEventsUntil([&] { return StatusText() == "There is no art yet: Calculate first."; },
                                            5000))
        << StatusText();
    EXPECT_EQ(ReadClipboard().text, "marker");
}

// The page's background colour as the preview computed it.
wxString PreviewBackground(KrevoImgFrame& frame)
{
    wxWebView* view = frame.Browser->GetWebView();
    wxString colour;
    if (view)
        view->RunScript("getComputedStyle(document.body).backgroundColor", &colour);
    return colour;
}

TEST_F(PasteWindowTest, DarkTargetDarkensThePreviewAndReadsAPhotoForADarkGroundLeavingInvertAlone)
{
    const wxString picture = pictures.WritePng("mixed.png", krevo_test::MixedPicture(160, 100));
    struct Step {
        PictureReading reading;
        int target;
        bool dark;
        bool invert;
    };
    // The place's theme is ticked; the reading is inverted for a dark one where the reading
    // can be, and Invert is left as it is.
    const Step steps[] = {
        {PictureReading::AsDrawn, kDiscordIndex, true, false},
        {PictureReading::AsDrawn, 0, false, false},
        {PictureReading::Photo, kDiscordIndex, true, true},
        {PictureReading::Photo, kTelegramIndex, false, false},
        {PictureReading::BlackAndWhite, 3 /* Twitch chat */, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "reading " << static_cast<int>(step.reading) << ", target "
                                          << step.target);
        frame->PictureOptions().ChooseReading(step.reading);
        frame->Art().ChooseTarget(step.target);
        EXPECT_EQ(frame->Art().DarkBackground(), step.dark);
        EXPECT_FALSE(PaneControl<wxCheckBox>("ID_CHECKBOXINVERT")->GetValue());
        EXPECT_EQ(frame->PanelSettings().invert, step.invert);
    }
    // Invert ticked by hand for a dark place: a light drawing read for a dark ground keeps
    // its marks where the picture is dark.
    PaneControl<wxCheckBox>("ID_CHECKBOXINVERT")->SetValue(true);
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    frame->Art().ChooseTarget(kDiscordIndex);
    EXPECT_TRUE(frame->Art().DarkBackground());
    EXPECT_FALSE(frame->PanelSettings().invert);
    PaneControl<wxCheckBox>("ID_CHECKBOXINVERT")->SetValue(false);

    // The art is shown on the ground the toggle asks for, and shown again when it changes.
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    frame->Art().ChooseTarget(kDiscordIndex);
    const unsigned long loads = Preview()->GetLoadCount();
    Calculate(picture);
    ASSERT_TRUE(WaitForDocument(loads));
    // Runs the changes above started may still bring their documents: the last one shown
    // is the dark one.
    const auto shownOn = [this](const char* ground) {
        return krevo_test::PumpEventsUntil([&] { return PreviewBackground(*frame) == ground; }, 10000);
    };
    EXPECT_TRUE(shownOn("rgb(49, 51, 56)")) << PreviewBackground(*frame).utf8_string();
    const unsigned long darkLoads = Preview()->GetLoadCount();
    const wxString darkArt = conversionSettings.outputText;
    frame->Art().TickDark(false);
    // Photo's art is made again for the light ground.
    ASSERT_TRUE(WaitForRun());
    EXPECT_FALSE(conversionSettings.outputText == darkArt);
    ASSERT_TRUE(WaitForDocument(darkLoads));
    EXPECT_TRUE(shownOn("rgba(0, 0, 0, 0)")) << PreviewBackground(*frame).utf8_string();
    EXPECT_TRUE(krevo_test::PumpEventsUntil(
        [&] { return ShownPageText() == krevo_test::PageTextOf(conversionSettings.outputText); }, 10000));
}

// The lines are grouped one way at a time: a place's boxes grey "Split every x chars", and
// splitting greys the choice of a place.
TEST_F(PasteWindowTest, SplittingAndAPlacesBoxesAreNeverChosenTogether)
{
    wxChoice* target = PaneControl<wxChoice>("ID_CHOICETARGET");
    frame->Art().ChooseTarget(kDiscordIndex);
    EXPECT_FALSE(frame->CheckBoxSplit->IsEnabled());
    EXPECT_FALSE(frame->SpinCtrlSplit->IsEnabled());
    EXPECT_TRUE(target->IsEnabled());
    frame->Art().ChooseTarget(0);
    EXPECT_TRUE(frame->CheckBoxSplit->IsEnabled());

    SetCheckBox(frame->CheckBoxSplit, true);
    EXPECT_FALSE(target->IsEnabled());
    EXPECT_TRUE(frame->PanelSettings().splitLines);
    SetCheckBox(frame->CheckBoxSplit, false);
    EXPECT_TRUE(target->IsEnabled());

    // Settings that name both (a file written by hand) take the place's boxes.
    PanelState both = frame->CurrentPanelState();
    both.split = true;
    both.target = kDiscordIndex;
    frame->ApplyPanelState(both);
    EXPECT_FALSE(frame->PanelSettings().splitLines);
    EXPECT_FALSE(frame->CheckBoxSplit->IsEnabled());
    EXPECT_TRUE(target->IsEnabled());
}

TEST_F(PasteWindowTest, LineLongerThanTheTargetBringsTheWidestArtThatFits)
{
    const long limit = 150;
    const wxImage image = krevo_test::MixedPicture(600, 120);
    const wxString picture = pictures.WritePng("wide.png", image);
    frame->Art().ChooseTarget(kCustomIndex);
    ASSERT_TRUE(PaneControl<wxSpinCtrl>("ID_SPINCTRLCUSTOM")->IsEnabled());
    frame->Art().EnterCustomCharacters(limit);
    Calculate(picture);

    const KeptArt& art = frame->Runs().Art();
    ASSERT_GE(art.boxes.overLongLine, 0) << "the picture must have a line longer than the target takes";
    const int columns = art.fittingColumns;
    ASSERT_GT(columns, 0);
    EXPECT_TRUE(PaneControl<wxButton>("ID_BUTTONFIT")->IsShown());
    EXPECT_EQ(PaneControl<wxButton>("ID_BUTTONFIT")->GetLabel(), wxString::Format("Use %d columns", columns));
    // Said beside it, in the art pane.
    EXPECT_TRUE(PaneControl<wxStaticText>("ID_STATICTEXTADVICE")->IsShown());
    EXPECT_EQ(PaneControl<wxStaticText>("ID_STATICTEXTADVICE")->GetLabel(), "A line is too long for Custom:");
    EXPECT_NE(StatusText().Find(wxString::Format("every line fits at %d columns.", columns)), wxNOT_FOUND)
        << StatusText();
    // Nothing was dropped: every line of the art is in the text.
    EXPECT_EQ(art.boxes.lines.size(), krevo_test::SplitLines(conversionSettings.outputText).size() - art.boxes.Count());

    // Converted with the columns offered, every box fits; with one more, a line does not.
    RunSettings settings = frame->PanelSettings();
    RunObserver quiet;
    settings.columns = columns;
    const ConversionResult fitted = ConvertPicture(image, settings, 2, quiet);
    EXPECT_LT(fitted.boxes.overLongLine, 0);
    for (size_t box = 0; box < fitted.boxes.Count(); ++box)
        EXPECT_LE(MeasureText(fitted.boxes.BoxText(box), TextUnit::Characters), limit) << "box " << box;
    settings.columns = columns + 1;
    EXPECT_GE(ConvertPicture(image, settings, 2, quiet).boxes.overLongLine, 0);

    // Taking the offer sets Columns and makes the art again, which now fits.
    frame->Art().ClickFittingColumns();
    WaitForRun();
    EXPECT_TRUE(PaneControl<wxCheckBox>("ID_CHECKBOXCOLUMNS")->GetValue());
    EXPECT_EQ(PaneControl<wxSpinCtrl>("ID_SPINCTRLCOLUMNS")->GetValue(), columns);
    EXPECT_EQ(frame->Runs().Art().boxes.overLongLine, -1);
    EXPECT_EQ(conversionSettings.outputText, fitted.text);
    EXPECT_FALSE(PaneControl<wxButton>("ID_BUTTONFIT")->IsShown());
    EXPECT_EQ(StatusText().Find("columns."), wxNOT_FOUND) << StatusText();
}

} // namespace
