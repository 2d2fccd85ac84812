// The document text: exact bytes of both variants, the three-line shape, the file writer,
// and well-formedness of real text-art bodies checked by xmllint.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "output/html_document.h"
#include "output/output_test_support.h"

namespace {

using krevo_test::kDocumentHeader;

struct DocumentCase {
    const char* name;
    wxString body;
    int fontSize;
    std::string expectedBytes;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

std::string Header() { return kDocumentHeader; }

const DocumentCase kDocumentCases[] = {
    {"font_size_2", "abc", 2,
     Header() + "<font size=\"2\">\nabc\n</font></body></html>\n"},
    {"plain_size_0", "abc", 0, Header() + "\nabc\n</body></html>\n"},
    {"negative_size", "abc", -3,
     Header() + "<font size=\"-3\">\nabc\n</font></body></html>\n"},
    {"smallest_int", "abc", INT_MIN,
     Header() + "<font size=\"-2147483648\">\nabc\n</font></body></html>\n"},
    {"multi_digit", "abc", 12345,
     Header() + "<font size=\"12345\">\nabc\n</font></body></html>\n"},
    {"empty_body_font", "", 2, Header() + "<font size=\"2\">\n\n</font></body></html>\n"},
    {"empty_body_plain", "", 0, Header() + "\n\n</body></html>\n"},
    {"markup_unchanged", "a<br/>b & c<br/>Profile InputBox 1:<br/>", 2,
     Header() + "<font size=\"2\">\na<br/>b & c<br/>Profile InputBox 1:<br/>\n</font></body></html>\n"},
    // A percent sign in the body must not be taken as a format directive.
    {"percent_in_body", "100%i %s", 2,
     Header() + "<font size=\"2\">\n100%i %s\n</font></body></html>\n"},
    // U+00A0 fill and combining marks U+0301, U+0360 are written as UTF-8.
    {"non_ascii_utf8", wxString::FromUTF8("\xC2\xA0" "a\xCC\x81\xCD\xA0"), 2,
     Header() + "<font size=\"2\">\n\xC2\xA0" "a\xCC\x81\xCD\xA0\n</font></body></html>\n"},
};

class DocumentBytesTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentBytesTest, Utf8BytesAreExact)
{
    const DocumentCase& c = GetParam();
    EXPECT_EQ(BuildHtmlDocumentUtf8(c.body, c.fontSize), c.expectedBytes);
}

TEST_P(DocumentBytesTest, LinesAreHeaderBodyFooter)
{
    const DocumentCase& c = GetParam();
    const wxArrayString lines = BuildHtmlDocumentLines(c.body, c.fontSize);
    ASSERT_EQ(lines.size(), 3u);
    std::string joined;
    for (const wxString& line : lines) {
        EXPECT_EQ(line.find('\n'), wxString::npos);
        joined += line.utf8_string() + "\n";
    }
    EXPECT_EQ(lines[1], c.body);
    EXPECT_EQ(joined, c.expectedBytes);
}

TEST_P(DocumentBytesTest, FileHoldsExactlyTheBytes)
{
    const DocumentCase& c = GetParam();
    krevo_test::ScopedTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString path = dir.Path() + "/document";
    // A longer old content must not survive behind the new document.
    ASSERT_TRUE(WriteHtmlDocumentFile(path, std::string(5000, 'x'), 0));
    ASSERT_TRUE(WriteHtmlDocumentFile(path, c.body, c.fontSize));
    EXPECT_EQ(krevo_test::ReadFileBytes(path), c.expectedBytes);
}

INSTANTIATE_TEST_SUITE_P(Variants, DocumentBytesTest, ::testing::ValuesIn(kDocumentCases),
                         [](const ::testing::TestParamInfo<DocumentCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DocumentFileTest, UnwritablePathFailsWithoutCreatingAnything)
{
    krevo_test::ScopedTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString missing = dir.Path() + "/no-such-directory/document";
    EXPECT_FALSE(WriteHtmlDocumentFile(missing, "abc", 2));
    EXPECT_FALSE(wxFileName::FileExists(missing));
}

// A body like the conversion produces: rows of cells (fill character followed by stacked
// combining marks), rows ended by "<br/>", optionally inside numbered boxes.
wxString TextArtBody(wchar_t fill, bool boxes)
{
    const wchar_t marks[] = {0x0300, 0x0301, 0x0308, 0x0334, 0x0336, 0x0360, 0x0361, 0x036F};
    wxString body;
    for (int row = 0; row < 4; ++row) {
        if (boxes && row % 2 == 0)
            body << "Profile InputBox " << (row / 2 + 1) << ":<br/>";
        for (int cell = 0; cell < 6; ++cell) {
            body << fill;
            for (int m = 0; m < (row + cell) % 5; ++m)
                body << marks[(row * 3 + cell + m) % 8];
        }
        body << "<br/>";
    }
    return body;
}

struct FillCase {
    const char* name;
    wchar_t fill;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

const FillCase kFillCases[] = {
    {"dot", L'.'}, {"no_break_space", wchar_t(0x00A0)}, {"hyphen", L'-'}, {"comma", L','}};

bool XmllintAvailable()
{
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

struct XmllintResult {
    int status = -1;
    std::string output;
};

// Checks the file for well-formedness only (no DTD is fetched).
XmllintResult RunXmllint(const wxString& path)
{
    XmllintResult result;
    const std::string command = "xmllint --noout --nonet '" + path.utf8_string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

class DocumentWellFormedTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(DocumentWellFormedTest, XmllintAcceptsBothVariants)
{
    if (!XmllintAvailable())
        GTEST_SKIP() << "xmllint is not installed";
    krevo_test::ScopedTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString path = dir.Path() + "/document.xhtml";
    for (int fontSize : {2, 0}) {
        for (bool boxes : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "font size " << fontSize << ", boxes " << boxes);
            const wxString body = TextArtBody(GetParam().fill, boxes);
            ASSERT_TRUE(WriteHtmlDocumentFile(path, body, fontSize));
            const XmllintResult lint = RunXmllint(path);
            EXPECT_EQ(lint.status, 0) << lint.output;
            EXPECT_EQ(lint.output, "");
        }
    }
}

// The check above must be able to fail: a bare "&" in the body is refused.
TEST(DocumentWellFormedCheck, XmllintRefusesBareAmpersand)
{
    if (!XmllintAvailable())
        GTEST_SKIP() << "xmllint is not installed";
    krevo_test::ScopedTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString path = dir.Path() + "/document.xhtml";
    ASSERT_TRUE(WriteHtmlDocumentFile(path, ".<br/> & .<br/>", 2));
    EXPECT_NE(RunXmllint(path).status, 0);
}

INSTANTIATE_TEST_SUITE_P(FillCharacters, DocumentWellFormedTest, ::testing::ValuesIn(kFillCases),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// Encoding against the library's own UTF-8 conversion for every character the engine can
// write, and the replacement for what cannot be encoded.
TEST(DocumentUtf8Test, MatchesTheLibraryConversionOnEveryBmpCharacter)
{
    wxString all;
    for (wchar_t c = 1; c < 0xD800; ++c)
        all += c;
    for (wchar_t c = 0xE000; c <= 0xFFFF; ++c)
        all += c;
    std::string bytes;
    AppendUtf8(bytes, all);
    EXPECT_EQ(bytes, all.utf8_string());
}

TEST(DocumentUtf8Test, UnencodableCharactersBecomeReplacementCharacters)
{
    struct Case {
        std::vector<uint32_t> text;
        std::string expected;
    };
    const Case cases[] = {
        {{'a', 0xD800, 'b'}, "a\xEF\xBF\xBD" "b"},
        {{0xDFFF}, "\xEF\xBF\xBD"},
        {{0x1F600}, "\xF0\x9F\x98\x80"},
        {{0x110000, '.'}, "\xEF\xBF\xBD."},
        // Inside a run of characters long enough to be encoded four at a time.
        {{'a', 'b', 0xD800, 'c', 'd', 'e', 'f', 'g'}, "ab\xEF\xBF\xBD" "cdefg"},
        {{0x300, 0x301, 0x302, 0x1F600, 0x303, 0x304, 0x305, 0x306, 0x7FF},
         "\xCC\x80\xCC\x81\xCC\x82\xF0\x9F\x98\x80\xCC\x83\xCC\x84\xCC\x85\xCC\x86\xDF\xBF"},
        {{'.', '.', '.', 0xFFFFFFFF, '.', 0x800}, "...\xEF\xBF\xBD.\xE0\xA0\x80"},
    };
    for (const Case& c : cases) {
        wxString text;
        for (uint32_t u : c.text)
            text += static_cast<wchar_t>(u);
        std::string bytes;
        AppendUtf8(bytes, text);
        EXPECT_EQ(bytes, c.expected);
    }
}

} // namespace
