// Test entry point for suites that need the library but no display.
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/image.h>

namespace {
// A failed library assertion fails the running test instead of opening a dialog.
void FailTestOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg)
{
    ADD_FAILURE() << "wxWidgets assertion failed at " << file.utf8_str() << ":" << line << " in "
                  << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(FailTestOnAssert);
    wxInitializer initializer;
    if (!initializer.IsOk()) {
        fprintf(stderr, "could not initialise wxWidgets\n");
        return 1;
    }
    wxInitAllImageHandlers();
    return RUN_ALL_TESTS();
}
