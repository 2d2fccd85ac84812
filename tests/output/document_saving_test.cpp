// Saving the art as a person chose: the format by the file's extension, the file replaced
// whole, nothing left beside it, and a clear answer when it cannot be written.
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "output/document_format.h"
#include "output/document_saving.h"
#include "output/output_test_support.h"

namespace {

const wxString kBody = wxString::FromUTF8("Box 1 of 2:<br/>.\xCC\x81\xCD\xA0.<br/>Box 2 of 2:<br/>\xC2\xA0.<br/>");

TEST(DocumentSavingTest, ExtensionChoosesTheFormatAndTheFileIsReplacedWhole)
{
    const struct {
        const char* name;
        DocumentFormat format;
    } cases[] = {
        {"art.txt", DocumentFormat::Text},
        {"art.xhtml", DocumentFormat::Html},
        {"ART.HTML", DocumentFormat::Html},
        {"art.htm", DocumentFormat::Html},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        krevo_test::ScopedTempDir dir;
        ASSERT_FALSE(dir.Path().empty());
        const std::string path = (dir.Path() + "/" + c.name).utf8_string();
        // A longer old content must not survive.
        ASSERT_EQ(SaveDocument(path, wxString(wxT('x'), 20000)), "");
        EXPECT_EQ(SaveDocument(path, kBody), "");
        EXPECT_EQ(krevo_test::ReadFileBytes(wxString::FromUTF8(path)), DocumentBytes(kBody, c.format));
        // Only the file itself is left: no temporary file beside it.
        const wxArrayString entries = dir.Entries("*", wxDIR_FILES | wxDIR_HIDDEN);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0], c.name);
    }
}

TEST(DocumentSavingTest, ProblemsAreToldAndLeaveTheOldFile)
{
    krevo_test::ScopedTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string kept = (dir.Path() + "/kept.txt").utf8_string();
    ASSERT_EQ(SaveDocument(kept, "old<br/>"), "");
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/folder.txt"));
    const struct {
        std::string path;
        const char* mentioned;
    } cases[] = {
        {(dir.Path() + "/art.jpg").utf8_string(), ".txt"},
        {(dir.Path() + "/art").utf8_string(), ".txt"},
        {(dir.Path() + "/missing/art.txt").utf8_string(), "missing/art.txt"},
        {(dir.Path() + "/folder.txt").utf8_string(), "folder.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string problem = SaveDocument(c.path, kBody);
        EXPECT_NE(problem.find(c.mentioned), std::string::npos) << problem;
    }
    EXPECT_EQ(krevo_test::ReadFileBytes(wxString::FromUTF8(kept)), "old\n");
    const wxArrayString entries = dir.Entries("*", wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "kept.txt");
}

} // namespace
