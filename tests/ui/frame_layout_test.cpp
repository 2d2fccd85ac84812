// The main window as it opens: controls, their start states, and the panes.
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include "engine/paste_target.h"
#include "engine/run_settings.h"
#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/conversion_settings.h"
#include "ui/art_bar.h"
#include "ui/adjustment_controls.h"
#include "ui/krevo_frame.h"
#include "ui/picture_group.h"
#include "ui/size_group.h"

namespace {

// Opens the frame without the replaceable prompt and message box that FrameTest installs, and
// holds it only through a weak reference so a test can see when it has been deleted.
class FrameLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are reset before construction so the start states checked below are the
        // defaults; the 200 ms pump lets the first layout finish.
        ResetConversionSettings();
        frame = new KrevoImgFrame(nullptr, wxID_ANY);
        frame->Show(true);
        krevo_test::PumpEventsFor(200);
    }
    void TearDown() override
    {
        // The frame is already null after the close test; in either case the short pump lets a
        // deferred deletion run before the next test.
        if (frame)
            frame->Destroy();
        krevo_test::PumpEventsFor(50);
    }

    // The docking manager's record of the pane that holds `window`.
    wxAuiPaneInfo& PaneOf(wxWindow* window) { return frame->GetAuiManager()->GetPane(window); }

    // Turns null once the frame object is deleted, which the close test polls for.
    wxWeakRef<KrevoImgFrame> frame;
};

// A control with the literal of its id, which is also its window name.
struct NamedControl {
    // The control as the frame's member holds it; null would mean it was never created.
    wxWindow* window;
    // The expected window name, which is also the id constant's literal.
    const char* name;
    // The value of the id constant the control should carry.
    long id;
};

// Every control of the original window, frame-level windows first, then the settings
// panel's children in the order in which they must be created.
std::vector<NamedControl> FrameLevelControls(const KrevoImgFrame& f)
{
    using F = KrevoImgFrame;
    // The six windows that are direct children of the frame itself.
    return {
        {f.Button, "ID_BUTTON", F::ID_BUTTON},
        {f.Gauge1, "ID_GAUGE1", F::ID_GAUGE1},
        {f.Panel1, "ID_PANEL1", F::ID_PANEL1},
        {f.ButtonNew, "ID_BUTTONNEW", F::ID_BUTTONNEW},
        {f.PanelImage, "ID_PANELIMAGE", F::ID_PANELIMAGE},
        {f.StatusBar1, "ID_STATUSBAR1", F::ID_STATUSBAR1},
    };
}

std::vector<NamedControl> SettingsPanelControls(const KrevoImgFrame& f)
{
    using F = KrevoImgFrame;
    // This order is compared with Panel1's child list in WindowsAreCreatedInOrder, so a new panel
    // control goes in at its creation position; there are 25 entries.
    return {
        {f.Slider, "ID_SLIDER", F::ID_SLIDER},
        {f.StaticTextReduce, "ID_STATICTEXTREDUCE", F::ID_STATICTEXTREDUCE},
        {f.StaticText, "ID_STATICTEXT", F::ID_STATICTEXT},
        {f.StaticTextWH, "ID_STATICTEXTWH", F::ID_STATICTEXTWH},
        {f.StaticTextInfo, "ID_STATICTEXTINFO", F::ID_STATICTEXTINFO},
        {f.SliderWidth, "ID_SLIDERWIDTH", F::ID_SLIDERWIDTH},
        {f.StaticTextWidth, "ID_STATICTEXTWIDTH", F::ID_STATICTEXTWIDTH},
        {f.StaticTextHeight, "ID_STATICTEXTHEIGHT", F::ID_STATICTEXTHEIGHT},
        {f.SliderHeight, "ID_SLIDERHEIGHT", F::ID_SLIDERHEIGHT},
        {f.StaticTextMisc, "ID_STATICTEXTMISC", F::ID_STATICTEXTMISC},
        {f.CheckBoxSpeed, "ID_CHECKBOXSPEED", F::ID_CHECKBOXSPEED},
        {f.CheckBoxCrop, "ID_CHECKBOXCROP", F::ID_CHECKBOXCROP},
        {f.RadioButton1, "ID_RADIOBUTTON1", F::ID_RADIOBUTTON1},
        {f.RadioButton2, "ID_RADIOBUTTON2", F::ID_RADIOBUTTON2},
        {f.StaticTextFill, "ID_STATICTEXTFILL", F::ID_STATICTEXTFILL},
        {f.RadioButton3, "ID_RADIOBUTTON3", F::ID_RADIOBUTTON3},
        {f.RadioButton4, "ID_RADIOBUTTON4", F::ID_RADIOBUTTON4},
        {f.CheckBoxPre, "ID_CHECKBOXPRE", F::ID_CHECKBOXPRE},
        {f.StaticTextLabel, "ID_STATICTEXTLABEL", F::ID_STATICTEXTLABEL},
        {f.CheckBoxBorder, "ID_CHECKBOXBORDER", F::ID_CHECKBOXBORDER},
        {f.CheckBoxBlur, "ID_CHECKBOXBLUR", F::ID_CHECKBOXBLUR},
        {f.CheckBoxSplit, "ID_CHECKBOXSPLIT", F::ID_CHECKBOXSPLIT},
        {f.SpinCtrlSplit, "ID_SPINCTRLSPLIT", F::ID_SPINCTRLSPLIT},
        {f.StaticTextSplit, "ID_STATICTEXTSPLIT", F::ID_STATICTEXTSPLIT},
        {f.CheckBoxAR, "ID_CHECKBOXAR", F::ID_CHECKBOXAR},
    };
}

std::vector<NamedControl> AllNamedControls(const KrevoImgFrame& f)
{
    std::vector<NamedControl> all = FrameLevelControls(f);
    for (const NamedControl& c : SettingsPanelControls(f))
        all.push_back(c);
    // The image view comes last because its parent is PanelImage, neither the frame nor the
    // settings panel; the list totals 6 + 25 + 1 = 32.
    all.push_back({f.StaticBitmapView, "ID_STATICBITMAPVIEW", KrevoImgFrame::ID_STATICBITMAPVIEW});
    return all;
}

// The window names of the newer panes' controls, in the order in which they are created.
const std::vector<wxString> kPictureGroupNames = {
    "ID_STATICTEXTPICTURE", "ID_RADIOASDRAWN",     "ID_RADIOPHOTO",         "ID_RADIOBLACKWHITE",
    "ID_CHECKBOXINVERT",    "ID_STATICTEXTGROUND", "ID_CHOICEGROUND",     "AdjustmentControls", "ID_STATICTEXTDETAIL", "ID_SLIDERDETAIL",       "ID_STATICTEXTFEWER",
    "ID_STATICTEXTMORE",    "ID_STATICTEXTTHRESHOLD", "ID_SLIDERTHRESHOLD", "ID_STATICTEXTTHRESHOLDVALUE",
    "ID_CHECKBOXAUTOMATIC", "ID_STATICTEXTREADINGHELP",
};
// Children of the Picture group's adjustment panel, which appears in kPictureGroupNames under its
// window name "AdjustmentControls".
const std::vector<wxString> kAdjustmentNames = {
    "ID_STATICTEXTBRIGHTNESS", "ID_SLIDERBRIGHTNESS", "ID_STATICTEXTBRIGHTNESSVALUE",
    "ID_STATICTEXTCONTRAST",   "ID_SLIDERCONTRAST",   "ID_STATICTEXTCONTRASTVALUE",
    "ID_STATICTEXTGAMMA",      "ID_SLIDERGAMMA",      "ID_STATICTEXTGAMMAVALUE",
    "ID_CHECKBOXAUTOLEVELS",   "ID_BUTTONRESETADJUSTMENTS",
};
// The Size group's children in order; its last label is the one PanesAreLaidOutAroundTheCentre
// checks stays inside the settings panel.
const std::vector<wxString> kSizeGroupNames = {
    "ID_STATICTEXTSIZE", "ID_CHECKBOXCOLUMNS", "ID_SPINCTRLCOLUMNS",
    "ID_CHECKBOXROWS",   "ID_SPINCTRLROWS",    "ID_STATICTEXTCHARACTERS",
};
// The art bar's children, compared in full and in order.
const std::vector<wxString> kArtBarNames = {
    "ID_STATICTEXTPASTE", "ID_CHOICETARGET", "ID_SPINCTRLCUSTOM", "ID_STATICTEXTCUSTOM",
    "ID_CHECKBOXDARK",    "ID_STATICTEXTBOX", "ID_SPINCTRLBOX",   "ID_STATICTEXTBOXCOUNT",
    "ID_BUTTONCOPY",      "ID_BUTTONSAVE",    "ID_STATICTEXTDESCRIPTION", "ID_TEXTCTRLDESCRIPTION",
    "ID_STATICTEXTADVICE", "ID_BUTTONFIT",    "ID_STATICTEXTZOOM",
};

// Direct children only, in the order the window keeps them, which is creation order.
std::vector<wxString> ChildNames(const wxWindow* parent)
{
    std::vector<wxString> names;
    for (const wxWindow* child : parent->GetChildren())
        names.push_back(child->GetName());
    return names;
}

// The control of the newer panes named `name`.
template <typename Control>
Control* Named(KrevoImgFrame& frame, const char* name)
{
    // Searches the frame's whole subtree by window name; a missing or differently typed control
    // fails the test non-fatally and yields null.
    auto* control = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, &frame));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST_F(FrameLayoutTest, TitleAndClientArea)
{
    EXPECT_EQ(frame->GetTitle(), "Krevo-Image Creator v1.0");
    // 700 pixels wide and the 232 of the settings panel's second column; as high as the
    // settings panel needs to show all of its controls without scrolling, at least the
    // 585 pixels that the status bar takes its height out of.
    const wxSize client = frame->GetClientSize();
    // 700 + 232.
    EXPECT_EQ(client.x, 932);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    // The status bar is added back, since its height is taken out of the client area.
    EXPECT_GE(client.y + frame->GetStatusBar()->GetSize().y, 585);
    // A client height at least the virtual height means the settings panel needs no vertical
    // scrollbar.
    EXPECT_GE(frame->Panel1->GetClientSize().y, frame->Panel1->GetVirtualSize().y);
}

TEST_F(FrameLayoutTest, EveryControlHasItsIdAndIsNamedByItsIdLiteral)
{
    for (const NamedControl& c : AllNamedControls(*frame)) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(c.window->GetName(), c.name);
        EXPECT_EQ(c.window->GetId(), c.id);
        // FindWindow returns the first match in the frame's subtree, so a different window here
        // means an earlier one carries the same id.
        EXPECT_EQ(frame->FindWindow(c.id), c.window) << "another window has the same id";
    }
}

TEST_F(FrameLayoutTest, IdsAreDistinctAndComeFromNewId)
{
    const std::vector<NamedControl> controls = AllNamedControls(*frame);
    // 6 frame-level controls, 25 in the settings panel and the image view.
    ASSERT_EQ(controls.size(), 32u);
    std::set<long> ids;
    // wxNewId counts upwards from a positive start and skips the range of the library's
    // own ids; ids taken from it at program start are below any it hands out now.
    const long later = wxNewId();
    const long browserId = KrevoImgFrame::ID_BROWSER; // read by value: the constant has no storage
    for (const NamedControl& c : controls) {
        SCOPED_TRACE(c.name);
        ids.insert(c.id);
        EXPECT_GT(c.id, 0);
        // Each id must be positive, lie outside the library's reserved range and be lower than an
        // id taken now.
        EXPECT_TRUE(c.id < wxID_LOWEST || c.id > wxID_HIGHEST) << c.id;
        EXPECT_LT(c.id, later);
        EXPECT_NE(c.id, browserId);
    }
    // The set drops duplicates, so equal sizes prove that every id is distinct.
    EXPECT_EQ(ids.size(), controls.size());
    // The preview's id is fixed at 9001 rather than taken from wxNewId, and no other listed
    // control has it.
    EXPECT_EQ(browserId, 9001);
}

TEST_F(FrameLayoutTest, WindowsAreCreatedInOrder)
{
    // The settings panel holds its 25 controls in creation (= tab) order, then the Picture
    // and Size groups of its second column, each with its controls in order; the art bar
    // holds its 11.
    std::vector<wxString> expected;
    for (const NamedControl& c : SettingsPanelControls(*frame))
        expected.push_back(c.name);
    // The two groups follow the 25 controls as further children of Panel1, matched by their window
    // names.
    expected.push_back(frame->PictureOptions().GetName());
    expected.push_back(frame->SizeOptions().GetName());
    EXPECT_EQ(ChildNames(frame->Panel1), expected);
    EXPECT_EQ(SettingsPanelControls(*frame).size(), 25u);
    EXPECT_EQ(ChildNames(&frame->PictureOptions()), kPictureGroupNames);
    EXPECT_EQ(ChildNames(&frame->PictureOptions().Adjustments()), kAdjustmentNames);
    EXPECT_EQ(ChildNames(&frame->SizeOptions()), kSizeGroupNames);
    EXPECT_EQ(ChildNames(&frame->Art()), kArtBarNames);

    // The frame's own windows, leaving out the library's helper windows (the docking
    // manager's hint window), in tab order, which follows the screen: down the left column
    // (the picture, the preview, the art bar, Open New Image, Calculate), then the settings
    // on the right; the gauge and the status bar take no focus.
    const std::vector<wxWindow*> expectedFrameChildren = {
        frame->Gauge1, frame->PanelImage, frame->Browser, &frame->Art(), frame->ButtonNew,
        frame->Button, frame->Panel1,     frame->StatusBar1};
    std::vector<wxWindow*> frameChildren;
    for (wxWindow* child : frame->GetChildren()) {
        // Top-level children, such as the docking hint window, are left out, which keeps the list
        // independent of the library's helpers.
        if (!child->IsTopLevel())
            frameChildren.push_back(child);
    }
    EXPECT_EQ(frameChildren, expectedFrameChildren);

    // The image view is the image panel's only child.
    ASSERT_EQ(frame->PanelImage->GetChildren().size(), 1u);
    // The view's parent must be the image panel, with no sibling beside it.
    EXPECT_EQ(frame->PanelImage->GetChildren().front(), frame->StaticBitmapView);
}

TEST_F(FrameLayoutTest, SettingsPanelControlsStandWhereTheyArePlaced)
{
    struct Placement {
        wxWindow* window;
        wxPoint position;
        wxSize size; // wxDefaultCoord where the library's default size is used
    };
    const KrevoImgFrame& f = *frame;
    // wxDefaultSize holds wxDefaultCoord in both parts, so a row that uses dflt.x or dflt.y leaves
    // that dimension unchecked.
    const wxSize dflt = wxDefaultSize;
    const Placement table[] = {
        {f.Slider, {8, 128}, {176, dflt.y}},
        {f.StaticTextReduce, {8, 112}, dflt},
        {f.StaticText, {192, 128}, {40, 16}},
        {f.StaticTextWH, {8, 152}, dflt},
        {f.StaticTextInfo, {8, 168}, {216, 72}},
        {f.SliderWidth, {96, 240}, {128, dflt.y}},
        {f.StaticTextWidth, {8, 240}, dflt},
        {f.StaticTextHeight, {8, 264}, dflt},
        {f.SliderHeight, {96, 264}, {128, dflt.y}},
        {f.StaticTextMisc, {8, 352}, dflt},
        {f.CheckBoxCrop, {8, 88}, dflt},
        {f.RadioButton1, {8, 24}, dflt},
        {f.RadioButton2, {8, 40}, dflt},
        {f.StaticTextFill, {8, 8}, dflt},
        {f.RadioButton3, {8, 56}, dflt},
        {f.RadioButton4, {8, 72}, dflt},
        {f.StaticTextLabel, {8, 288}, {216, 56}},
        {f.CheckBoxBorder, {8, 368}, {dflt.x, 24}},
        {f.CheckBoxBlur, {8, 392}, dflt},
        {f.CheckBoxSplit, {8, 416}, dflt},
        {f.CheckBoxAR, {96, 216}, dflt},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(p.window->GetName().utf8_str().data());
        EXPECT_EQ(p.window->GetPosition(), p.position);
        if (p.size.x != wxDefaultCoord) {
            EXPECT_EQ(p.window->GetSize().x, p.size.x);
        }
        if (p.size.y != wxDefaultCoord) {
            EXPECT_EQ(p.window->GetSize().y, p.size.y);
        }
    }
    // The border option is 216 wide, or wider where its text needs it.
    EXPECT_GE(f.CheckBoxBorder->GetSize().x, 216);
    // Below the split option, one under the other: the count, indented under the option's
    // text, then its hint at the same indent, then the last two options.
    const wxRect split = f.CheckBoxSplit->GetRect();
    const wxRect count = f.SpinCtrlSplit->GetRect();
    const wxRect hint = f.StaticTextSplit->GetRect();
    const wxRect speed = f.CheckBoxSpeed->GetRect();
    const wxRect preview = f.CheckBoxPre->GetRect();
    // The count and hint sit 24 px right of the 8 px column where the options start.
    EXPECT_EQ(count.x, 32);
    EXPECT_EQ(hint.x, 32);
    EXPECT_EQ(speed.x, 8);
    EXPECT_EQ(preview.x, 8);
    // GetBottom is the last pixel row inside a rect, so a greater top means the two do not
    // overlap.
    EXPECT_GT(count.y, split.GetBottom());
    EXPECT_GT(hint.y, count.GetBottom());
    EXPECT_GE(speed.y, hint.GetBottom());
    EXPECT_GT(preview.y, speed.GetBottom());
    // Sliders keep their width but are at least as high as the theme needs to draw them.
    for (wxSlider* s : {f.Slider, f.SliderWidth, f.SliderHeight}) {
        SCOPED_TRACE(s->GetName().utf8_str().data());
        // 22 px is a floor, and the best height covers themes that need more.
        EXPECT_GE(s->GetSize().y, 22);
        EXPECT_GE(s->GetSize().y, s->GetBestSize().y);
    }
}

TEST_F(FrameLayoutTest, LabelsReadAsWritten)
{
    const KrevoImgFrame& f = *frame;
    const struct {
        wxWindow* window;
        const wchar_t* label;
    } table[] = {
        {f.Button, L"Calculate Krevo-Image"},
        {f.ButtonNew, L"Open New Image"},
        {f.StaticTextReduce, L"Number of Krevos (Tint)"},
        {f.StaticText, L"28"},
        {f.StaticTextWH, L"Set Width and Height"},
        {f.StaticTextInfo, L"Use this option to limit the total number of lines or maximum number of "
                           L"root-characters for each line."},
        {f.StaticTextWidth, L"Width   100%"},
        {f.StaticTextHeight, L"Height 100%"},
        {f.StaticTextMisc, L"Miscellaneous Options"},
        {f.CheckBoxSpeed, L"Improve speed (lower quality)"},
        {f.CheckBoxCrop, L"Block Mode"},
        {f.RadioButton1, L"Dot [Compatible with all sites]"},
        {f.RadioButton2, L"Unicode unbreakable space"},
        {f.StaticTextFill, L"Fill empty space with"},
        {f.RadioButton3, L"Minus '-'"},
        {f.RadioButton4, L"Comma ','"},
        {f.CheckBoxPre, L"Show preview (slow)"},
        {f.StaticTextLabel, L""},
        {f.CheckBoxBorder, L"Add 10px white border to img"},
        {f.CheckBoxBlur, L"Blur image (for very thin lines)"},
        {f.CheckBoxSplit, L"Split every x chars:"},
        {f.CheckBoxAR, L"Preserve Aspect"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.window->GetName().utf8_str().data());
        // Labels are compared as wide strings, so the no-break and other non-ASCII text must match
        // exactly.
        EXPECT_EQ(row.window->GetLabel(), wxString(row.label));
    }

    // The split note: "(use this for ", a site's domain name, a line break, then
    // " or Instant Messaging)".
    const wxString note = f.StaticTextSplit->GetLabel();
    const wxString head = "(use this for ";
    const wxString tail = "\n or Instant Messaging)";
    ASSERT_TRUE(note.StartsWith(head)) << note;
    ASSERT_TRUE(note.EndsWith(tail)) << note;
    // Ensures a non-empty middle before it is cut out between head and tail.
    ASSERT_GT(note.length(), head.length() + tail.length()) << note;
    const wxString site = note.Mid(head.length(), note.length() - head.length() - tail.length());
    // The middle needs at least one dot, none at either end, and only letters, digits, dots and
    // hyphens.
    EXPECT_NE(site.Find('.'), wxNOT_FOUND) << site;
    EXPECT_FALSE(site.StartsWith(".") || site.EndsWith(".")) << site;
    for (wxUniChar c : site)
        EXPECT_TRUE(wxIsalnum(static_cast<wxChar>(c.GetValue())) || c == '.' || c == '-') << "not a domain name: " << site;
}

TEST_F(FrameLayoutTest, CheckBoxesAndRadioButtonsStartStates)
{
    const KrevoImgFrame& f = *frame;
    const struct {
        wxCheckBox* box;
        bool ticked;
    } boxes[] = {
        {f.CheckBoxSpeed, true}, {f.CheckBoxCrop, false},  {f.CheckBoxPre, false}, {f.CheckBoxBorder, true},
        {f.CheckBoxBlur, false}, {f.CheckBoxSplit, false}, {f.CheckBoxAR, true},
    };
    for (const auto& row : boxes) {
        SCOPED_TRACE(row.box->GetName().utf8_str().data());
        EXPECT_EQ(row.box->GetValue(), row.ticked);
        // Every box is a plain two-state box.
        EXPECT_FALSE(row.box->Is3State());
    }

    const std::vector<wxRadioButton*> radios = {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4};
    EXPECT_TRUE(f.RadioButton1->GetValue());
    EXPECT_FALSE(f.RadioButton2->GetValue());
    EXPECT_FALSE(f.RadioButton3->GetValue());
    EXPECT_FALSE(f.RadioButton4->GetValue());

    // The four form one group although a label stands between the second and the third:
    // selecting any one clears the other three.
    for (wxRadioButton* chosen : radios) {
        SCOPED_TRACE(chosen->GetName().utf8_str().data());
        // SetValue sends no event, so this checks only the group's own exclusivity, not any
        // handler's reaction.
        chosen->SetValue(true);
        for (wxRadioButton* r : radios)
            EXPECT_EQ(r->GetValue(), r == chosen) << r->GetName();
    }
}

TEST_F(FrameLayoutTest, SlidersSpinControlAndGaugeStartValues)
{
    const KrevoImgFrame& f = *frame;
    const struct {
        wxSlider* slider;
        int value;
        int min;
        int max;
    } sliders[] = {
        {f.Slider, 28, 25, 35},
        {f.SliderWidth, 180, 90, 180},
        {f.SliderHeight, 180, 90, 180},
    };
    for (const auto& row : sliders) {
        SCOPED_TRACE(row.slider->GetName().utf8_str().data());
        EXPECT_EQ(row.slider->GetValue(), row.value);
        EXPECT_EQ(row.slider->GetMin(), row.min);
        EXPECT_EQ(row.slider->GetMax(), row.max);
        EXPECT_FALSE(row.slider->HasFlag(wxSL_VERTICAL));
    }

    EXPECT_EQ(f.SpinCtrlSplit->GetMin(), 0);
    // The spin control allows 0 to 999999999 and starts at 1501, and its text must show exactly
    // "1501".
    EXPECT_EQ(f.SpinCtrlSplit->GetMax(), 999999999);
    EXPECT_EQ(f.SpinCtrlSplit->GetValue(), 1501);
    EXPECT_EQ(f.SpinCtrlSplit->GetTextValue(), "1501");

    EXPECT_EQ(f.Gauge1->GetRange(), 100);
    EXPECT_EQ(f.Gauge1->GetValue(), 0);
    // The gauge starts empty, horizontal, with a range of 100.
    EXPECT_FALSE(f.Gauge1->IsVertical());
}

TEST_F(FrameLayoutTest, ImageViewStatusBarAndFocusAtStart)
{
    const KrevoImgFrame& f = *frame;
    // No picture is shown until one is opened.
    EXPECT_FALSE(f.StaticBitmapView->GetBitmap().IsOk());
    EXPECT_EQ(f.StaticBitmapView->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(f.StaticBitmapView->GetSize(), wxSize(57, 49));
    EXPECT_EQ(f.PanelImage->GetBackgroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(f.Panel1->GetMinSize(), wxSize(230, 0));

    ASSERT_EQ(frame->GetStatusBar(), f.StatusBar1);
    EXPECT_EQ(f.StatusBar1->GetFieldsCount(), 1);
    // A negative width is a variable width; as the only field, it fills the whole bar.
    EXPECT_EQ(f.StatusBar1->GetStatusWidth(0), -10);
    EXPECT_EQ(f.StatusBar1->GetStatusStyle(0), wxSB_NORMAL);
    EXPECT_FALSE(f.StatusBar1->HasFlag(wxSTB_SIZEGRIP));
    EXPECT_EQ(f.StatusBar1->GetStatusText(0), "");

    // The Calculate button holds the keyboard focus when the window opens.
    EXPECT_EQ(wxWindow::FindFocus(), f.Button);
}

TEST_F(FrameLayoutTest, Fonts)
{
    const KrevoImgFrame& f = *frame;
    // A heading has no face of its own: it shows in the library's default face.
    const wxFont guiFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const struct {
        wxWindow* window;
        int pointSize;
        wxFontFamily family;
        wxFontWeight weight;
        wxString face;
    } table[] = {
        {f.Button, 12, wxFONTFAMILY_SWISS, wxFONTWEIGHT_BOLD, "Sans"},
        {f.ButtonNew, 12, wxFONTFAMILY_SWISS, wxFONTWEIGHT_NORMAL, "Sans"},
        {f.StaticTextFill, 10, guiFont.GetFamily(), wxFONTWEIGHT_BOLD, guiFont.GetFaceName()},
        {f.StaticTextReduce, 10, guiFont.GetFamily(), wxFONTWEIGHT_BOLD, guiFont.GetFaceName()},
        {f.StaticTextWH, 10, guiFont.GetFamily(), wxFONTWEIGHT_BOLD, guiFont.GetFaceName()},
        {f.StaticTextMisc, 10, guiFont.GetFamily(), wxFONTWEIGHT_BOLD, guiFont.GetFaceName()},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.window->GetName().utf8_str().data());
        const wxFont font = row.window->GetFont();
        EXPECT_EQ(font.GetPointSize(), row.pointSize);
        EXPECT_EQ(font.GetFamily(), row.family);
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_EQ(font.GetWeight(), row.weight);
        EXPECT_EQ(font.GetFaceName(), row.face);
        EXPECT_FALSE(font.GetUnderlined());
    }
    // Bold headings show their whole text.
    for (wxStaticText* heading : {f.StaticTextFill, f.StaticTextReduce, f.StaticTextWH, f.StaticTextMisc}) {
        SCOPED_TRACE(heading->GetName().utf8_str().data());
        // GetTextExtent measures with the heading's own bold font, so the check covers the bold
        // label.
        const wxSize text = heading->GetTextExtent(heading->GetLabel());
        EXPECT_GE(heading->GetSize().x, text.x);
        EXPECT_GE(heading->GetSize().y, text.y);
    }
    // The other labels keep the panel's normal weight.
    EXPECT_EQ(f.StaticTextInfo->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
}

TEST_F(FrameLayoutTest, PaneOptions)
{
    wxAuiManager* manager = frame->GetAuiManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetManagedWindow(), frame.get());
    // Only the default manager flags are set.
    EXPECT_EQ(manager->GetFlags(), static_cast<unsigned int>(wxAUI_MGR_DEFAULT));

    struct Options {
        // What each pane allows: border, close button, maximize button, docking on all sides,
        // floating, moving and resizing.
        bool border, close, maximize, dockable, floatable, movable, resizable;
    };
    const KrevoImgFrame& f = *frame;
    const struct {
        wxWindow* window;
        // The first pane called "PaneName" keeps the name; the later ones are told apart
        // by their window's name.
        wxString name;
        wxString caption;
        int direction;
        int position;
        Options options;
    } table[] = {
        {f.Button, "PaneName", "Run", wxAUI_DOCK_BOTTOM, 1, {false, false, false, false, false, false, false}},
        {f.Gauge1, "PaneName_ID_GAUGE1", "Pane caption", wxAUI_DOCK_BOTTOM, 2,
         {false, false, false, false, true, true, true}},
        {f.Panel1, "Pane", "Settings", wxAUI_DOCK_RIGHT, 0, {true, true, false, true, false, false, false}},
        {f.ButtonNew, "PaneName_ID_BUTTONNEW", "Pane caption", wxAUI_DOCK_BOTTOM, 0,
         {false, false, false, true, false, false, false}},
        {f.PanelImage, "PaneName_ID_PANELIMAGE", "Image", wxAUI_DOCK_CENTER, 0,
         {true, true, true, true, true, true, true}},
        {frame->Browser, "Browser", "", wxAUI_DOCK_CENTER, 1,
         {true, false, false, false, false, false, true}},
        {&frame->Art(), "Art", "Art", wxAUI_DOCK_CENTER, 2, {false, false, false, false, false, false, false}},
    };
    std::set<wxString> names;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name.utf8_str().data());
        ASSERT_NE(row.window, nullptr);
        const wxAuiPaneInfo& pane = manager->GetPane(row.window);
        ASSERT_TRUE(pane.IsOk());
        names.insert(pane.name);
        EXPECT_EQ(pane.name, row.name);
        EXPECT_EQ(pane.caption, row.caption);
        EXPECT_EQ(pane.dock_direction, row.direction);
        EXPECT_EQ(pane.dock_layer, 0);
        EXPECT_EQ(pane.dock_row, 0);
        EXPECT_EQ(pane.dock_pos, row.position);
        EXPECT_TRUE(pane.IsShown());
        EXPECT_TRUE(pane.IsDocked());
        // No pane draws a caption bar, although several carry caption text.
        EXPECT_FALSE(pane.HasCaption());
        EXPECT_EQ(pane.HasBorder(), row.options.border);
        EXPECT_EQ(pane.HasCloseButton(), row.options.close);
        EXPECT_EQ(pane.HasMaximizeButton(), row.options.maximize);
        // Docking is allowed on all four sides or on none of them.
        for (bool side : {pane.IsLeftDockable(), pane.IsRightDockable(), pane.IsTopDockable(),
                          pane.IsBottomDockable()})
            EXPECT_EQ(side, row.options.dockable);
        EXPECT_EQ(pane.IsFloatable(), row.options.floatable);
        EXPECT_EQ(pane.IsMovable(), row.options.movable);
        EXPECT_EQ(pane.IsResizable(), row.options.resizable);
        EXPECT_FALSE(pane.HasMinimizeButton());
        EXPECT_FALSE(pane.HasPinButton());
        EXPECT_FALSE(pane.HasGripper());
        EXPECT_FALSE(pane.IsToolbar());
    }
    // Distinct names, and the manager holds exactly these seven panes and no others.
    EXPECT_EQ(names.size(), std::size(table));
    EXPECT_EQ(manager->GetAllPanes().size(), std::size(table));

    // The panes' best sizes match the button sizes checked in PanesAreLaidOutAroundTheCentre.
    EXPECT_EQ(PaneOf(f.Button).best_size, wxSize(214, 27));
    EXPECT_EQ(PaneOf(f.ButtonNew).best_size, wxSize(153, 27));
    EXPECT_EQ(PaneOf(f.Panel1).min_size, wxSize(230, 0));
}

TEST_F(FrameLayoutTest, PanesAreLaidOutAroundTheCentre)
{
    const KrevoImgFrame& f = *frame;
    const wxRect open = f.ButtonNew->GetRect();
    const wxRect calculate = f.Button->GetRect();
    const wxRect gauge = f.Gauge1->GetRect();
    const wxRect settings = f.Panel1->GetRect();
    const wxRect image = f.PanelImage->GetRect();
    const wxRect browser = frame->Browser->GetRect();
    const wxSize client = frame->GetClientSize();

    // Bottom row, from left to right: Open New Image, Calculate, the gauge; below the
    // centre and the settings panel.
    EXPECT_LT(open.GetRight(), calculate.GetLeft());
    EXPECT_LT(calculate.GetRight(), gauge.GetLeft());
    for (const wxRect& r : {open, calculate, gauge}) {
        EXPECT_GT(r.GetTop(), image.GetBottom());
        EXPECT_GT(r.GetTop(), browser.GetBottom());
        EXPECT_GT(r.GetTop(), settings.GetBottom());
        // Every button in the bottom row stays inside the client area.
        EXPECT_LE(r.GetBottom(), client.y);
    }
    EXPECT_EQ(calculate.GetSize(), wxSize(214, 27));
    EXPECT_EQ(open.GetSize(), wxSize(153, 27));
    // Open New Image starts at the left edge, allowing up to 2 px for a border.
    EXPECT_LE(open.GetLeft(), 2);

    // Settings on the right, at least 230 pixels wide, reaching the right edge (but for
    // its border).
    EXPECT_GE(settings.GetWidth(), 230);
    EXPECT_GT(settings.GetLeft(), image.GetRight());
    EXPECT_GT(settings.GetLeft(), browser.GetRight());
    // Up to 3 px short of the client's right edge, for the pane border.
    EXPECT_GE(settings.GetRight(), client.x - 3);
    EXPECT_LT(settings.GetRight(), client.x);

    // The image view and the browser share the centre, the image view first.
    EXPECT_LT(image.GetBottom(), browser.GetTop());
    EXPECT_GT(image.GetHeight(), 0);
    EXPECT_GT(browser.GetHeight(), 0);

    // The art bar is below the browser, as wide as the centre (the browser's border
    // included), and as high as its controls need.
    ArtBar& bar = frame->Art();
    const wxRect art = bar.GetRect();
    EXPECT_GT(art.GetTop(), browser.GetBottom());
    EXPECT_LT(art.GetBottom(), calculate.GetTop());
    EXPECT_LE(art.GetLeft(), browser.GetLeft());
    EXPECT_GE(art.GetRight(), browser.GetRight());
    EXPECT_LT(art.GetRight(), settings.GetLeft());
    // The bar is exactly as high as its sizer's minimum, no higher.
    EXPECT_EQ(art.GetHeight(), bar.GetSizer()->GetMinSize().y);
    for (wxWindow* control : bar.GetChildren()) {
        SCOPED_TRACE(control->GetName().utf8_string());
        // Hidden controls are skipped, since only the shown ones need to fit inside the bar.
        if (control->IsShown()) {
            EXPECT_TRUE(wxRect(bar.GetClientSize()).Contains(control->GetRect()));
        }
    }
    // The second column of the settings shows all of its Size group.
    const wxRect characters = Named<wxStaticText>(*frame, "ID_STATICTEXTCHARACTERS")->GetScreenRect();
    EXPECT_LE(characters.GetBottom(), f.Panel1->GetScreenRect().GetBottom());
}

TEST_F(FrameLayoutTest, SizeAndPasteControlsAtStart)
{
    KrevoImgFrame& f = *frame;
    const struct {
        const char* name;
        const char* label;
        bool enabled;
    } table[] = {
        {"ID_STATICTEXTSIZE", "Size in characters", true},
        {"ID_CHECKBOXCOLUMNS", "Columns", true},
        {"ID_CHECKBOXROWS", "Rows", true},
        {"ID_STATICTEXTCHARACTERS", "", true},
        {"ID_STATICTEXTPASTE", "Paste into", true},
        {"ID_CHECKBOXDARK", "Dark background", true},
        {"ID_STATICTEXTBOX", "Box", false},
        {"ID_STATICTEXTBOXCOUNT", "(all of 0)", false},
        {"ID_BUTTONCOPY", "Copy", false},
        {"ID_BUTTONSAVE", "Save As...", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const wxWindow* window = Named<wxWindow>(f, row.name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetLabel(), row.label);
        EXPECT_EQ(window->IsEnabled(), row.enabled);
    }
    // Columns and Rows are off: their numbers wait, within the engine's ranges.
    for (const auto& size : {std::make_pair("ID_CHECKBOXCOLUMNS", "ID_SPINCTRLCOLUMNS"),
                             std::make_pair("ID_CHECKBOXROWS", "ID_SPINCTRLROWS")}) {
        SCOPED_TRACE(size.second);
        EXPECT_FALSE(Named<wxCheckBox>(f, size.first)->GetValue());
        const wxSpinCtrl* spin = Named<wxSpinCtrl>(f, size.second);
        EXPECT_FALSE(spin->IsEnabled());
        EXPECT_EQ(spin->GetMin(), 1);
        // Columns and rows both accept 1 to 5000.
        EXPECT_EQ(spin->GetMax(), 5000);
    }
    // With both boxes off, the frame's settings hold kNoSize for columns and rows.
    EXPECT_EQ(frame->PanelSettings().columns, kNoSize);
    EXPECT_EQ(frame->PanelSettings().rows, kNoSize);

    // Every target in the engine's order, each with its limit, then Custom; Anywhere chosen.
    const std::vector<wxString> expected = {"Anywhere",
                                            "Discord (2,000 chars)",
                                            "Discord Nitro (4,000 chars)",
                                            "Twitch chat (500 chars)",
                                            "Mastodon (500 chars)",
                                            "Bluesky (300 chars)",
                                            "Telegram (4,096 chars)",
                                            "Custom"};
    const wxChoice* targets = Named<wxChoice>(f, "ID_CHOICETARGET");
    std::vector<wxString> items;
    for (unsigned i = 0; i < targets->GetCount(); ++i)
        items.push_back(targets->GetString(i));
    EXPECT_EQ(items, expected);
    // Index 0, Anywhere, is selected, and its limitCount is 0.
    EXPECT_EQ(targets->GetSelection(), 0);
    EXPECT_EQ(frame->PanelSettings().target.limitCount, 0);
    // At start the custom count, the Fit button and the advice are hidden, and the box spinner is
    // disabled.
    EXPECT_FALSE(Named<wxSpinCtrl>(f, "ID_SPINCTRLCUSTOM")->IsShown());
    EXPECT_FALSE(Named<wxCheckBox>(f, "ID_CHECKBOXDARK")->GetValue());
    EXPECT_FALSE(Named<wxSpinCtrl>(f, "ID_SPINCTRLBOX")->IsEnabled());
    EXPECT_FALSE(Named<wxButton>(f, "ID_BUTTONFIT")->IsShown());
    EXPECT_FALSE(Named<wxStaticText>(f, "ID_STATICTEXTADVICE")->IsShown());
}

TEST_F(FrameLayoutTest, BrowserPaneHoldsThePreviewControl)
{
    KrevoWebControl* browser = frame->Browser;
    ASSERT_NE(browser, nullptr);
    // The fixed id 9001 also finds the preview through the frame.
    EXPECT_EQ(frame->FindWindow(9001), browser);
    EXPECT_EQ(browser->GetId(), 9001);
    EXPECT_EQ(browser->GetParent(), frame.get());
    EXPECT_TRUE(browser->IsShown());

    // A document handed to it is shown in the pane.
    wxString dir = wxFileName::CreateTempFileName("krevo-layout-");
    wxRemoveFile(dir);
    ASSERT_TRUE(wxFileName::Mkdir(dir));
    const wxString path = dir + "/page.xhtml";
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened());
        // A strict XHTML page whose paragraph holds a probe string, written out as UTF-8.
        file.Write(wxString::FromUTF8(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
            "<body><p>Layout pane probe .\xCD\x84\xCD\x84</p></body></html>"),
                   wxConvUTF8);
    }
    const bool opened = browser->OpenLocation(path, 0, nullptr);
    // Waits up to 15 s for the control to report the page loaded.
    const bool loaded = krevo_test::PumpEventsUntil([&] { return browser->IsLoaded(); }, 15000);
    const wxString text = browser->GetPageText();
    // The directory is removed before the assertions, so a failed check does not leave it behind.
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(loaded);
    // The shown text must contain the same probe string, decoded from UTF-8.
    EXPECT_NE(text.Find(wxString::FromUTF8("Layout pane probe .\xCD\x84\xCD\x84")), wxNOT_FOUND) << text;
}

TEST_F(FrameLayoutTest, ClosingTheFrameReleasesItCleanly)
{
    // A failed library assertion (such as a docking manager still attached to a destroyed
    // frame) fails this test through the test program's assertion handler.
    ASSERT_TRUE(frame->Close(true));
    // Close(true) does not let a close handler veto; the weak reference turns null once the frame
    // has been deleted.
    EXPECT_TRUE(krevo_test::PumpEventsUntil([&] { return frame.get() == nullptr; }, 5000));
}

} // namespace
