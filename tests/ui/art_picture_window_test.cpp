// The art as a picture and its description, from the real window: Save As .png writes the
// picture with the description typed in the art bar, Edit > Copy as picture puts the same
// PNG on the clipboard, and Copy adds the description as the last line only when Edit asks
// for it. A new picture starts without a description.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "output/art_description.h"
#include "support/gui_test_util.h"
#include "support/png_reading.h"
#include "ui/art_bar.h"
#include "ui/art_export.h"
#include "ui/conversion_settings.h"
#include "ui/frame_fixture.h"
#include "ui/krevo_frame.h"
#include "ui/main_menu.h"
#include "ui/run_controller.h"

namespace {

using krevo_test::FrameTest;

// PNG bytes on the clipboard under the "image/png" format. Returns an empty string when the
// clipboard cannot be opened, lacks the format, or GetData fails, so callers poll until it is
// non-empty.
std::string ClipboardPng()
{
    wxClipboardLocker locker;
    wxCustomDataObject png(wxDataFormat("image/png"));
    if (!locker || !wxTheClipboard->IsSupported(png.GetFormat()) || !wxTheClipboard->GetData(png))
        return std::string();
    return std::string(static_cast<const char*>(png.GetData()), png.GetSize());
}

// The clipboard's Unicode text as UTF-8, or an empty string on the same failures as ClipboardPng.
std::string ClipboardText()
{
    wxClipboardLocker locker;
    wxTextDataObject text;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(text))
        return std::string();
    return text.GetText().utf8_string();
}

// The whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFileBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the clipboard holds with the text "marker". A PNG left by an earlier copy is
// then gone, and new text can be told apart from what was there before.
void PutTextMarker()
{
    wxClipboardLocker locker;
    wxTheClipboard->SetData(new wxTextDataObject("marker"));
}

} // namespace

// Each test starts with the mixed picture opened through Calculate and its art made. Saving goes
// to whatever path nextSavePath holds when the save asks.
class ArtPictureWindowTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Reads nextSavePath at the moment of saving, so a test sets it just before ClickSaveAs.
        frame->SetSavePathSelector([this](wxWindow*) { return nextSavePath; });
        nextPath = pictures.WritePng("mixed.png", krevo_test::MixedPicture(240, 160));
        ClickAndWaitForRun(frame->Button);
        ASSERT_FALSE(frame->Runs().IsConverting());
        ASSERT_TRUE(frame->Runs().Art().made);
    }

    // Sends the menu command straight to the frame's handler, as choosing the item would.
    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    void TypeDescription(const wxString& text)
    {
        wxTextCtrl* field = PaneControl<wxTextCtrl>("ID_TEXTCTRLDESCRIPTION");
        // A failed ASSERT only leaves this helper, and the test goes on without a description.
        ASSERT_NE(field, nullptr);
        field->SetValue(text);
    }

    wxString nextSavePath;
};

TEST_F(ArtPictureWindowTest, SaveAsPngAndCopyAsPictureMakeTheSamePictureWithTheDescription)
{
    EXPECT_NE(SaveWildcard().Find("PNG picture (*.png)|*.png"), wxNOT_FOUND);
    // Index 2 adds ".png" to a bare name; an existing ".PNG" is kept as it stands.
    EXPECT_EQ(PathWithExtension("art", 2), "art.png");
    EXPECT_EQ(PathWithExtension("art.PNG", 0), "art.PNG");

    const std::string description = "Stripes, ramps & a black block";
    TypeDescription(wxString::FromUTF8(description));
    krevo_test::PictureDir saved;
    nextSavePath = saved.Path() + "/art.png";
    frame->Art().ClickSaveAs();
    const std::string png = ReadFileBytes(nextSavePath);
    ASSERT_TRUE(krevo_test::HasPngSignature(png));
    // The page's 15 px lines for art made for Anywhere, and the margins.
    const size_t lines = krevo_test::SplitLines(conversionSettings.outputText).size();
    // For example, 10 lines give 10 * 15 + 16 = 166 pixels.
    EXPECT_EQ(krevo_test::HeaderSize(png).height, lines * 15 + 16);
    const auto texts = krevo_test::PngTexts(png);
    // Exactly one Description text chunk, holding the typed text unchanged.
    ASSERT_EQ(texts.count("Description"), 1u);
    EXPECT_EQ(texts.find("Description")->second, description);
    EXPECT_NE(frame->StatusBar1->GetStatusText(0).Find("picture"), wxNOT_FOUND);

    // Clears the old PNG so the poll below sees only the copy's picture. That picture must equal
    // the saved file byte for byte.
    PutTextMarker();
    Menu(kCopyPictureMenuId);
    std::string copied;
    krevo_test::PumpEventsUntil(
        [&] {
            copied = ClipboardPng();
            return !copied.empty();
        },
        10000);
    EXPECT_EQ(copied, png);
}

TEST_F(ArtPictureWindowTest, CopyAddsTheDescriptionOnlyWhenEditAsksAndANewPictureHasNone)
{
    const std::string description = "A test pattern";
    TypeDescription(wxString::FromUTF8(description));
    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_FALSE(menus->IsChecked(kAddDescriptionMenuId)) << "off at the start";

    const struct {
        bool ticked;
        bool described;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    std::string plain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked);
        menus->Check(kAddDescriptionMenuId, c.ticked);
        PutTextMarker();
        Menu(kCopyMenuId);
        std::string text;
        krevo_test::PumpEventsUntil(
            [&] {
                text = ClipboardText();
                // Waits up to 10 s for text other than the marker, that is, the copy's own text.
                return !text.empty() && text != "marker";
            },
            10000);
        if (!c.described) {
            EXPECT_EQ(text.find("Image description"), std::string::npos);
            plain = text;
        } else {
            // With the description, the text is the plain copy followed by one line "Image
            // description: " plus the typed text and a newline.
            EXPECT_EQ(text, TextWithDescription(plain, description));
            EXPECT_EQ(text.substr(plain.size()), "Image description: " + description + "\n");
        }
    }

    // Another picture: the field is empty again.
    frame->OpenAndConvert(pictures.WritePng("other.png", krevo_test::HalvesPicture(200, 120)));
    krevo_test::PumpEventsUntil([&] { return frame->Art().Description().empty(); }, 10000);
    EXPECT_EQ(frame->Art().Description(), "");
    // The test ends only once the new picture's run has stopped converting, waiting up to 20 s.
    krevo_test::PumpEventsUntil([&] { return !frame->Runs().IsConverting(); }, 20000);
}
