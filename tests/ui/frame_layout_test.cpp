// The main window as it opens: controls, their start states, and the panes.
#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "engine/conversion_settings.h"
#include "output/web_control.h"
#include "support/gui_test_util.h"
#include "ui/krevo_frame.h"

namespace {

class FrameLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConversionSettings();
        frame = new KrevoImgFrame(nullptr, wxID_ANY);
        frame->Show(true);
        krevo_test::PumpEventsFor(200);
    }
    void TearDown() override
    {
        frame->Destroy();
        krevo_test::PumpEventsFor(50);
    }
    KrevoImgFrame* frame = nullptr;
};

TEST_F(FrameLayoutTest, Debug)
{
    for (wxStaticText* t : {frame->StaticTextReduce, frame->StaticTextWH, frame->StaticTextFill}) {
        printf("%s size %dx%d best %dx%d\n", (const char*)t->GetLabel().utf8_str(), t->GetSize().x, t->GetSize().y,
               t->GetBestSize().x, t->GetBestSize().y);
    }
}

} // namespace
