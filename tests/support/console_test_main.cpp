// Test entry point for suites that need the library but no display.
#include <gtest/gtest.h>
#include "support/fail_on_assert.h"
#include <wx/init.h>
#include <wx/image.h>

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
