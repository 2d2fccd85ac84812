// Shared by the test entry points: a failed library assertion fails the running test
// instead of opening a dialog or stopping the program.
#pragma once

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

inline void FailTestOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                             const wxString& msg)
{
    ADD_FAILURE() << "wxWidgets assertion failed at " << file.utf8_str() << ":" << line << " in "
                  << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
}
