// The ways a picture comes into the real window besides "Open New Image": the file
// dialog's filters, Calculate with no picture shown, a file dropped on the window, Ctrl+V
// with a picture or a file on the clipboard, and the recent files of the File menu.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/filectrl.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include "engine/convert_picture.h"
#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/picture_group.h"
#include "ui/main_menu.h"
#include "ui/no_preselection.h"
#include "ui/opening_support.h"
#include "ui/picture_dialog.h"
#include "ui/picture_opener.h"
#include "ui/run_controller.h"

namespace {

using krevo_test::FrameTest;
using krevo_test::LogCapture;
using krevo_test::PumpEventsUntil;

const char kFinished[] = "Finished: 100% - ";

std::vector<wxString> Split(const wxString& text, char separator)
{
    std::vector<wxString> parts;
    wxString rest = text;
    for (;;) {
        const int at = rest.Find(separator);
        if (at == wxNOT_FOUND)
            break;
        parts.push_back(rest.Left(at));
        rest = rest.Mid(at + 1);
    }
    parts.push_back(rest);
    return parts;
}

class OpeningWaysTest : public FrameTest {
protected:
    bool Converted() const { return StatusText().StartsWith(kFinished); }

    // Waits until the window has converted a picture of `size` (a drop opens the picture
    // once the drop has ended).
    void ExpectConvertedPicture(wxSize size)
    {
        EXPECT_TRUE(PumpEventsUntil([&] { return Converted() && frame->Picture().IsOk(); }, 20000))
            << StatusText().utf8_string();
        ASSERT_TRUE(frame->Picture().IsOk());
        EXPECT_EQ(frame->Picture().GetSize(), size);
        EXPECT_TRUE(frame->StaticBitmapView->GetBitmap().IsOk());
        EXPECT_FALSE(conversionSettings.outputText.empty());
    }

    void ForgetRun()
    {
        frame->SetStatusText("before", 0);
        conversionSettings.outputText.clear();
    }
};

// ---- The file dialog ----------------------------------------------------------------

TEST_F(OpeningWaysTest, FileDialogListsPicturesByTheirExtensionsInBothCasesThenAllFiles)
{
    const PictureDialogSettings dialog = frame->Opener().Dialog();
    const std::vector<wxString> parts = Split(dialog.wildcard, '|');
    ASSERT_EQ(parts.size(), 4u) << dialog.wildcard.utf8_string();
    EXPECT_EQ(parts[0], "Pictures");
    EXPECT_EQ(parts[2], "All files");
    // Every file, also one without a dot in its name.
    EXPECT_EQ(parts[3], "*");

    std::vector<wxString> patterns = Split(parts[1], ';');
    std::vector<wxString> expected;
    for (const char* extension : {"png", "jpeg", "jpg", "jpe", "gif", "bmp", "tiff", "tif", "pnm", "ppm", "pgm",
                                  "tga", "pcx", "ico", "cur", "webp", "avif", "heic", "heif", "svg"}) {
        expected.push_back("*." + wxString(extension));
        expected.push_back("*." + wxString(extension).Upper());
    }
    std::sort(patterns.begin(), patterns.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(patterns, expected);

    // The library reads it as the two filters, Pictures chosen, no file named in advance.
    wxArrayString descriptions;
    wxArrayString filters;
    EXPECT_EQ(wxParseCommonDialogsFilter(dialog.wildcard, descriptions, filters), 2);
    EXPECT_EQ(dialog.filterIndex, 0);
    EXPECT_TRUE(dialog.fileName.empty());
    EXPECT_TRUE(dialog.style & wxFD_OPEN);
    EXPECT_TRUE(dialog.style & wxFD_FILE_MUST_EXIST);
    EXPECT_FALSE(dialog.style & wxFD_MULTIPLE);
}

TEST_F(OpeningWaysTest, FileDialogOpensInTheFolderOfTheLastPick)
{
    EXPECT_TRUE(frame->Opener().Dialog().folder.empty());
    const wxString folder = pictures.Path() + "/inner";
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString inner = folder + "/a.png";
    ASSERT_TRUE(krevo_test::MixedPicture(60, 40).SaveFile(inner, wxBITMAP_TYPE_PNG));
    nextPath = inner;
    ClickAndWaitForRun(frame->ButtonNew);
    EXPECT_EQ(frame->Opener().Dialog().folder, folder);
    EXPECT_EQ(frame->Opener().LastFolder(), folder);

    // A file that is no picture still counts as the folder used; a cancelled dialog does not.
    nextPath = pictures.WriteFile("notes.png", "plain text\n");
    {
        LogCapture log;
        ClickAndWaitForRun(frame->ButtonNew);
        EXPECT_EQ(log.errors.size(), 1u);
    }
    EXPECT_EQ(frame->Opener().Dialog().folder, pictures.Path());
    nextPath = wxString();
    ClickAndWaitForRun(frame->ButtonNew);
    EXPECT_EQ(frame->Opener().Dialog().folder, pictures.Path());
}

// ---- Calculate with no picture --------------------------------------------------------

TEST_F(OpeningWaysTest, CalculateAsksAgainAfterAPickThatIsNoPictureAndConvertsTheNextGoodOne)
{
    const wxString bad = pictures.WriteFile("bad.jpg", std::string("\xFF\xD8\xFF garbage", 11));
    const wxString good = pictures.WritePng("good.png", krevo_test::MixedPicture(140, 60));
    LogCapture log;
    nextPath = bad;
    ClickAndWaitForRun(frame->Button);
    EXPECT_EQ(selectorCalls, 1);
    EXPECT_FALSE(frame->Picture().IsOk());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].Find("bad.jpg"), wxNOT_FOUND) << log.errors[0].utf8_string();

    nextPath = good;
    ClickAndWaitForRun(frame->Button);
    EXPECT_EQ(selectorCalls, 2);
    ExpectConvertedPicture(wxSize(140, 60));
    EXPECT_EQ(log.errors.size(), 1u);
    // With a picture shown, Calculate converts it without asking.
    ClickAndWaitForRun(frame->Button);
    EXPECT_EQ(selectorCalls, 2);
}

// ---- Drag and drop --------------------------------------------------------------------

TEST_F(OpeningWaysTest, FileDroppedOnTheWindowTheImagePaneOrThePreviewIsOpenedAndConverted)
{
    wxWebView* view = frame->Browser->GetWebView();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* name;
        wxWindow* window;
        wxSize size;
    } cases[] = {
        {"frame", frame, {120, 80}},
        {"image pane", frame->PanelImage, {90, 50}},
        {"picture shown", frame->StaticBitmapView, {70, 30}},
        {"preview", view, {200, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = dynamic_cast<wxFileDropTarget*>(c.window->GetDropTarget());
        ASSERT_NE(target, nullptr);
        const wxString path = pictures.WritePng(wxString(c.name) + ".png", krevo_test::MixedPicture(c.size.x, c.size.y));
        ForgetRun();
        wxArrayString files;
        files.Add(path);
        files.Add(pictures.Path() + "/second-file-is-not-opened.png");
        EXPECT_TRUE(target->OnDropFiles(10, 10, files));
        ExpectConvertedPicture(c.size);
    }
    EXPECT_EQ(selectorCalls, 0);
}

// The web view loads a file dropped on it as a page of its own: the preview refuses to go
// there and the window opens the file instead.
TEST_F(OpeningWaysTest, PreviewAskedToShowAFileKeepsTheArtAndTheFileIsOpenedAndConverted)
{
    wxWebView* view = frame->Browser->GetWebView();
    ASSERT_NE(view, nullptr);
    const wxString first = pictures.WritePng("first.png", krevo_test::MixedPicture(100, 60));
    frame->OpenAndConvert(first);
    ExpectConvertedPicture(wxSize(100, 60));
    ASSERT_TRUE(PumpEventsUntil([&] { return frame->Browser->IsLoaded(); }, 20000));
    const wxString artPage = view->GetCurrentURL();

    const wxString dropped = pictures.WritePng("dropped.png", krevo_test::MixedPicture(160, 40));
    ForgetRun();
    view->LoadURL(wxFileName::FileNameToURL(wxFileName(dropped)));
    ExpectConvertedPicture(wxSize(160, 40));
    ASSERT_TRUE(PumpEventsUntil([&] { return frame->Browser->IsLoaded(); }, 20000));
    EXPECT_NE(view->GetCurrentURL(), artPage);
    EXPECT_TRUE(view->GetCurrentURL().EndsWith(".xhtml")) << view->GetCurrentURL().utf8_string();

    // A page elsewhere is refused and opens nothing.
    ForgetRun();
    const wxString shown = view->GetCurrentURL();
    view->LoadURL("https://example.invalid/");
    for (int i = 0; i < 20; ++i)
        PumpEventsUntil([] { return false; }, 50);
    EXPECT_EQ(view->GetCurrentURL(), shown);
    EXPECT_EQ(StatusText(), "before");
    EXPECT_EQ(selectorCalls, 0);
}

TEST_F(OpeningWaysTest, DroppedFileThatIsNoPictureGivesAMessageAndTheWindowGoesOn)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr);
    LogCapture log;
    wxArrayString none;
    EXPECT_FALSE(target->OnDropFiles(0, 0, none));

    const struct {
        const char* name;
        wxString path;
    } cases[] = {
        {"text", pictures.WriteFile("words.png", "not a picture\n")},
        {"folder", pictures.Path()},
        {"missing", pictures.Path() + "/gone.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = log.errors.size();
        wxArrayString files;
        files.Add(c.path);
        EXPECT_TRUE(target->OnDropFiles(0, 0, files));
        EXPECT_TRUE(PumpEventsUntil([&] { return log.errors.size() > before; }, 5000));
        EXPECT_EQ(log.errors.size(), before + 1);
        EXPECT_FALSE(frame->Picture().IsOk());
        EXPECT_FALSE(frame->Runs().IsConverting());
    }
    const wxString good = pictures.WritePng("good.png", krevo_test::MixedPicture(60, 60));
    wxArrayString files;
    files.Add(good);
    ForgetRun();
    EXPECT_TRUE(target->OnDropFiles(0, 0, files));
    ExpectConvertedPicture(wxSize(60, 60));
}

// ---- Paste ----------------------------------------------------------------------------

void PutOnClipboard(wxDataObject* data)
{
    wxClipboardLocker locker;
    ASSERT_FALSE(!locker);
    wxTheClipboard->SetData(data);
}

TEST_F(OpeningWaysTest, CtrlVPastesAPictureOrTheFirstFileOnTheClipboard)
{
    const wxImage copied = krevo_test::HalvesPicture(160, 100);
    PutOnClipboard(new wxBitmapDataObject(wxBitmap(copied)));
    ForgetRun();
    ASSERT_NO_FATAL_FAILURE(krevo_test::PressKeys(frame, "ctrl+v"));
    ExpectConvertedPicture(wxSize(160, 100));
    // The pixels as copied.
    for (const wxPoint& at : {wxPoint(10, 10), wxPoint(150, 10), wxPoint(10, 90), wxPoint(150, 90)}) {
        EXPECT_EQ(frame->Picture().GetRed(at.x, at.y), copied.GetRed(at.x, at.y)) << at.x << "," << at.y;
    }

    const wxString path = pictures.WritePng("copied-file.png", krevo_test::MixedPicture(110, 70));
    auto* files = new wxFileDataObject;
    files->AddFile(path);
    files->AddFile(pictures.WritePng("other.png", krevo_test::MixedPicture(30, 30)));
    PutOnClipboard(files);
    ForgetRun();
    // Ctrl+V works wherever the focus is, here in the preview.
    frame->Browser->SetFocus();
    ASSERT_NO_FATAL_FAILURE(krevo_test::PressKeys(frame, "ctrl+v"));
    ExpectConvertedPicture(wxSize(110, 70));
    EXPECT_EQ(frame->Opener().RecentFiles().GetHistoryFile(0), path);
    EXPECT_EQ(selectorCalls, 0);
}

TEST_F(OpeningWaysTest, PasteOfTextOrOfDamagedPictureBytesLeavesThePictureOrSaysWhy)
{
    const wxString shown = pictures.WritePng("shown.png", krevo_test::MixedPicture(80, 40));
    nextPath = shown;
    ClickAndWaitForRun(frame->ButtonNew);
    ASSERT_TRUE(frame->Picture().IsOk());

    // Text only: nothing to open, the picture stays.
    PutOnClipboard(new wxTextDataObject("just words"));
    LogCapture log;
    frame->Opener().Paste();
    EXPECT_EQ(StatusText(), "Nothing to paste: the clipboard holds no picture and no file.");
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(80, 40));
    EXPECT_TRUE(log.errors.empty());

    // Bytes offered as PNG that are none: the picture entry point names the problem.
    auto* bytes = new wxCustomDataObject(wxDataFormat("image/png"));
    const std::string damaged = std::string("\x89PNG\r\n\x1a\n", 8) + "broken";
    bytes->SetData(damaged.size(), damaged.data());
    PutOnClipboard(bytes);
    frame->Opener().Paste();
    ASSERT_TRUE(WaitForRun());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].StartsWith("\"Pasted picture\"")) << log.errors[0].utf8_string();
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(80, 40));
    EXPECT_FALSE(frame->Runs().IsConverting());
}

// ---- The File menu and recent files ---------------------------------------------------

void SendMenu(KrevoImgFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

TEST_F(OpeningWaysTest, FileMenuOffersOpenRecentPasteAndResetWithTheirKeys)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    const struct {
        int id;
        const char* label;
        const char* keys;
    } items[] = {
        {wxID_OPEN, "Open...", "Ctrl+O"},
        {static_cast<int>(kRecentMenuId), "Open Recent", ""},
        {wxID_PASTE, "Paste", "Ctrl+V"},
        {static_cast<int>(kResetMenuId), "Reset settings to defaults", ""},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.label);
        wxMenuItem* found = bar->FindItem(item.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetItemLabelText(), item.label);
        const wxAcceleratorEntry* keys = found->GetAccel();
        EXPECT_EQ(keys ? keys->ToString() : wxString(), item.keys);
        delete keys;
    }

    // Ctrl+O is the file dialog of Open New Image, from the keyboard.
    const wxString path = pictures.WritePng("keys.png", krevo_test::MixedPicture(50, 50));
    nextPath = path;
    ASSERT_NO_FATAL_FAILURE(krevo_test::PressKeys(frame, "ctrl+o"));
    EXPECT_TRUE(PumpEventsUntil([&] { return selectorCalls == 1; }, 5000));
    ExpectConvertedPicture(wxSize(50, 50));
}

TEST_F(OpeningWaysTest, RecentFilesListThePicturesOpenedNewestFirstAndOpenThem)
{
    const wxString first = pictures.WritePng("first.png", krevo_test::MixedPicture(100, 40));
    const wxString second = pictures.WritePng("second.png", krevo_test::MixedPicture(60, 80));
    const wxString notPicture = pictures.WriteFile("text.png", "words\n");
    LogCapture log;
    for (const wxString& path : {first, notPicture, second}) {
        nextPath = path;
        ClickAndWaitForRun(frame->ButtonNew);
    }
    wxFileHistory& recent = frame->Opener().RecentFiles();
    ASSERT_EQ(recent.GetCount(), 2u);
    EXPECT_EQ(recent.GetHistoryFile(0), second);
    EXPECT_EQ(recent.GetHistoryFile(1), first);
    // The menu lists them by name.
    wxMenuItem* newest = frame->GetMenuBar()->FindItem(wxID_FILE1);
    ASSERT_NE(newest, nullptr);
    EXPECT_NE(newest->GetItemLabelText().Find("second.png"), wxNOT_FOUND) << newest->GetItemLabelText().utf8_string();

    ForgetRun();
    SendMenu(frame, wxID_FILE2);
    ExpectConvertedPicture(wxSize(100, 40));
    EXPECT_EQ(recent.GetHistoryFile(0), first);
    EXPECT_EQ(recent.GetHistoryFile(1), second);

    // A picture opened again moves to the top instead of being listed twice.
    nextPath = second;
    ClickAndWaitForRun(frame->ButtonNew);
    EXPECT_EQ(recent.GetCount(), 2u);
    EXPECT_EQ(recent.GetHistoryFile(0), second);

    // One that has gone away says so and leaves the list.
    ASSERT_TRUE(wxRemoveFile(first));
    const size_t errors = log.errors.size();
    SendMenu(frame, wxID_FILE2);
    ASSERT_TRUE(WaitForRun());
    EXPECT_EQ(log.errors.size(), errors + 1);
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(60, 80));
    ASSERT_EQ(recent.GetCount(), 1u);
    EXPECT_EQ(recent.GetHistoryFile(0), second);
    EXPECT_EQ(selectorCalls, 4);
}

TEST_F(OpeningWaysTest, PasteAndRecentFilesDuringARunReplaceIt)
{
    const wxString small = pictures.WritePng("small.png", krevo_test::MixedPicture(40, 40));
    const wxString big = pictures.WritePng("big.png", krevo_test::MixedPicture(3000, 2000));
    // Read as a photo, the big picture's run lasts well past its reading on any machine.
    frame->PictureOptions().ChooseReading(PictureReading::Photo);
    nextPath = small;
    ClickAndWaitForRun(frame->ButtonNew);
    auto* files = new wxFileDataObject;
    files->AddFile(small);
    PutOnClipboard(files);

    // The big picture's run goes on while the small one is pasted: the small one is shown
    // and converted, and the big one's art never arrives.
    nextPath = big;
    Click(frame->ButtonNew);
    ASSERT_TRUE(WaitForReading());
    ASSERT_TRUE(frame->Runs().IsConverting());
    ForgetRun();
    frame->Opener().Paste();
    ASSERT_TRUE(WaitForRun());
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(40, 40));
    RunObserver quiet;
    EXPECT_EQ(conversionSettings.outputText, ConvertPicture(frame->Picture(), frame->PanelSettings(), 1, quiet).text);

    // The same with a recent file (big.png is the newest, small.png the one before).
    nextPath = big;
    Click(frame->ButtonNew);
    ASSERT_TRUE(WaitForReading());
    ASSERT_TRUE(frame->Runs().IsConverting());
    ASSERT_EQ(frame->Opener().RecentFiles().GetHistoryFile(1), small);
    ForgetRun();
    SendMenu(frame, wxID_FILE2);
    ASSERT_TRUE(WaitForRun());
    EXPECT_EQ(frame->Picture().GetSize(), wxSize(40, 40));
    EXPECT_EQ(conversionSettings.outputText, ConvertPicture(frame->Picture(), frame->PanelSettings(), 1, quiet).text);
    EXPECT_TRUE(Converted()) << StatusText().utf8_string();
}

// ---- The file dialog shown --------------------------------------------------------------

// Shows the picture dialog on `folder` until GTK has listed the folder and chosen its first
// entry by itself, and for a little longer; gives what is chosen then.
struct ShownDialog {
    bool listed = false; // GTK chose an entry by itself (which is then undone)
    wxString chosenAtEnd;
};

ShownDialog ShowPictureDialogOn(const wxString& folder)
{
    const PictureDialogSettings settings = PictureDialogFor(folder);
    wxFileDialog dialog(nullptr, settings.message, settings.folder, settings.fileName, settings.wildcard,
                        settings.style);
    KeepNothingPreselected(dialog);
    ShownDialog shown;
    wxTimer timer(&dialog);
    int ticks = 0;
    int ticksSinceListed = 0;
    dialog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        shown.listed = UndonePreselections(dialog) > 0;
        ticksSinceListed += shown.listed ? 1 : 0;
        if (ticksSinceListed >= 6 || ticks >= 300) {
            timer.Stop();
            shown.chosenAtEnd = dialog.GetPath();
            dialog.EndModal(wxID_CANCEL);
        }
    });
    timer.Start(50);
    dialog.ShowModal();
    return shown;
}

TEST(PictureDialogShown, OpensWithNothingChosen)
{
    krevo_test::PictureDir dir;
    // A folder first in the list, as in a build folder, then pictures.
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/CMakeFiles"));
    dir.WritePng("a.png", krevo_test::MixedPicture(20, 20));
    dir.WritePng("b.png", krevo_test::MixedPicture(20, 20));
    const ShownDialog shown = ShowPictureDialogOn(dir.Path());
    ASSERT_TRUE(shown.listed) << "the dialog never chose an entry of the folder by itself";
    EXPECT_EQ(shown.chosenAtEnd.utf8_string(), "");
}

} // namespace
