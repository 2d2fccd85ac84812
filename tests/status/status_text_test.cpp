/*
 * Checks the exact text of the working, finished, cancelled and stopped status lines. Counts above
 * 999 are grouped by thousands with commas, as in 98,765,432. The root-character count that the
 * last three give is the second count less the first, so 40 - 3 = 37 and 1,000 - 999 = 1. The
 * working percentage is printed as given, even 102.
 */
#include <gtest/gtest.h>

#include <string>

#include <wx/string.h>

#include "status/status_text.h"

namespace {

std::string Narrow(const wxString& s)
{
    // UTF-8 bytes, so each case compares against a plain char string.
    return s.utf8_string();
}

} // namespace

TEST(ConversionStatusText, Formats)
{
    struct Case {
        const char* name;
        wxString text;
        const char* expected;
    };
    const Case cases[] = {
        {"working", FormatWorkingStatus(102, 3, 40), "Working: 102% - 3 of 40 Chars are Krevos."},
        {"working at zero", FormatWorkingStatus(0, 0, 0), "Working: 0% - 0 of 0 Chars are Krevos."},
        {"working, six digits", FormatWorkingStatus(57, 999999, 100000),
         "Working: 57% - 999,999 of 100,000 Chars are Krevos."},
        {"working, eight digits", FormatWorkingStatus(100, 1234567, 98765432),
         "Working: 100% - 1,234,567 of 98,765,432 Chars are Krevos."},
        {"finished", FormatFinishedStatus(3, 40), "Finished: 100% - 3 of 40 Chars are Krevos. 37 Root-Characters."},
        {"finished, nothing", FormatFinishedStatus(0, 0),
         "Finished: 100% - 0 of 0 Chars are Krevos. 0 Root-Characters."},
        {"finished, seven digits", FormatFinishedStatus(1234567, 2469134),
         "Finished: 100% - 1,234,567 of 2,469,134 Chars are Krevos. 1,234,567 Root-Characters."},
        {"cancelled", FormatCancelledStatus(37, 999, 1000),
         "Stopped: 37% - 999 of 1,000 Chars are Krevos. 1 Root-Characters."},
        {"stopped", FormatStoppedStatus(999, 1000),
         "Stopped: a line is too long - 999 of 1,000 Chars are Krevos. 1 Root-Characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Narrow(c.text), std::string(c.expected));
    }
}
