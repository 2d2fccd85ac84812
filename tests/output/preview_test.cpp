// The preview path for real: ShowHtmlDocument writes the document, the web control shows
// it in a WebKit view on the (virtual) display, and the page text is read back.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include "engine/run_settings.h"
#include "output/html_document.h"
#include "output/output_test_support.h"
#include "output/show_html_document.h"
#include "output/web_control.h"
#include "support/gui_test_util.h"

namespace {

constexpr int kLoadTimeoutMs = 20000;

// Expected bytes of the font-variant document (size 2) around a UTF-8 body.
std::string FontDocumentBytes(const std::string& bodyUtf8)
{
    return std::string(krevo_test::kDocumentHeader) + "<font size=\"2\">\n" + bodyUtf8 +
           "\n</font></body></html>\n";
}

// A frame holding one web control, installed as the preview control, with TMPDIR pointing
// at a private directory for the duration of the test.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_tmp.Path().empty());
        m_frame = new wxFrame(nullptr, wxID_ANY, "preview", wxPoint(0, 0), wxSize(800, 600));
        m_control = new KrevoWebControl(m_frame, 9001, wxPoint(0, 0), wxSize(800, 600));
        m_frame->Show();
    }

    void TearDown() override
    {
        if (m_frame) {
            wxWeakRef<wxFrame> frame(m_frame);
            m_frame->Destroy();
            krevo_test::PumpEventsUntil([&] { return !frame; }, 5000);
        }
    }

    bool ShowAndWait(const wxString& body, DocumentLook look = DocumentLook::Light)
    {
        ShowHtmlDocument(body, kPreviewFontSize, m_control, look);
        return krevo_test::PumpEventsUntil([&] { return m_control->IsLoaded(); }, kLoadTimeoutMs);
    }

    // Files the writer may have left in the temporary directory.
    wxArrayString LeftoverTempFiles() const { return m_tmp.Entries("KrevoImg-*", wxDIR_FILES); }
    // Directories in which the control keeps its private copies.
    wxArrayString CopyDirectories() const { return m_tmp.Entries("KrevoImg-view-*", wxDIR_DIRS); }

    std::string Script(const wxString& script)
    {
        wxString result;
        EXPECT_TRUE(m_control->GetWebView()->RunScript(script, &result)) << script;
        return result.utf8_string();
    }

    std::string PageText() const { return m_control->GetPageText().utf8_string(); }

    krevo_test::ScopedTempDir m_tmp;
    wxFrame* m_frame = nullptr;
    KrevoWebControl* m_control = nullptr;
};

struct ShownCase {
    const char* name;
    const char* bodyUtf8;
    const char* expectedTextUtf8;
};

// Shown one after the other in the same control, each replacing the one before.
const ShownCase kShownCases[] = {
    {"plain_word", "abc", "abc"},
    {"dot_fill_with_marks", ".\xCC\x81\xCC\x88<br/>.\xCD\xA0x<br/>", ".\xCC\x81\xCC\x88\n.\xCD\xA0x\n"},
    {"no_break_space_fill", "\xC2\xA0\xCC\xB4\xCC\xB6<br/>\xC2\xA0" "a<br/>",
     "\xC2\xA0\xCC\xB4\xCC\xB6\n\xC2\xA0" "a\n"},
    {"hyphen_fill", "-\xCD\xAF-<br/>--\xCC\x80<br/>", "-\xCD\xAF-\n--\xCC\x80\n"},
    {"comma_fill_in_boxes", "Profile InputBox 1:<br/>,\xCC\x81,<br/>Profile InputBox 2:<br/>,\xCD\xA1<br/>",
     "Profile InputBox 1:\n,\xCC\x81,\nProfile InputBox 2:\n,\xCD\xA1\n"},
    {"empty_body", "", ""},
};

TEST_F(PreviewTest, EachDocumentReplacesThePreviousAndLeavesNoTempFile)
{
    ASSERT_NE(m_control->GetWebView(), nullptr) << "the web view backend did not start";
    unsigned long loads = 0;
    for (const ShownCase& c : kShownCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ShowAndWait(wxString::FromUTF8(c.bodyUtf8))) << "document did not load";
        EXPECT_EQ(m_control->GetLoadCount(), ++loads);
        EXPECT_EQ(PageText(), c.expectedTextUtf8);
        EXPECT_TRUE(LeftoverTempFiles().empty()) << wxJoin(LeftoverTempFiles(), ' ');
        // The control's copy is what the writer put into the file, byte for byte, and
        // copies of earlier documents are gone once this one has loaded.
        const wxArrayString dirs = CopyDirectories();
        ASSERT_EQ(dirs.size(), 1u);
        const wxString copyDir = m_tmp.Path() + "/" + dirs[0];
        wxArrayString copies;
        wxDir::GetAllFiles(copyDir, &copies, wxEmptyString, wxDIR_FILES);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(krevo_test::ReadFileBytes(copies[0]), FontDocumentBytes(c.bodyUtf8));
    }
}

TEST_F(PreviewTest, DocumentIsTakenAsXhtmlWithItsHeaderApplied)
{
    ASSERT_NE(m_control->GetWebView(), nullptr);
    ASSERT_TRUE(ShowAndWait(wxString::FromUTF8(".\xCC\x81<br/>")));
    EXPECT_EQ(Script("document.contentType"), "application/xhtml+xml");
    EXPECT_EQ(Script("document.documentElement.namespaceURI"), "http://www.w3.org/1999/xhtml");
    EXPECT_EQ(Script("document.querySelector('body > font').getAttribute('size')"), "2");
    EXPECT_EQ(Script("getComputedStyle(document.body).fontSize"), "6px");
    EXPECT_EQ(Script("getComputedStyle(document.body).fontFamily"), "Verdana");
    EXPECT_EQ(Script("document.querySelectorAll('br').length"), "1");
}

// The window's preview asks for DejaVu Sans before the document's Verdana, so the art does
// not take the proportions of whatever font a machine substitutes for Verdana.
TEST_F(PreviewTest, PreviewLooksNameTheirOwnFontFirst)
{
    ASSERT_NE(m_control->GetWebView(), nullptr);
    for (const DocumentLook look : {DocumentLook::Preview, DocumentLook::Dark}) {
        ASSERT_TRUE(ShowAndWait(wxString::FromUTF8(".\xCC\x81<br/>"), look));
        const std::string family = Script("getComputedStyle(document.body).fontFamily");
        EXPECT_EQ(family.rfind("\"DejaVu Sans\"", 0), 0u) << family;
        EXPECT_NE(family.find("Verdana"), std::string::npos) << family;
    }
}

TEST_F(PreviewTest, FailedOpenKeepsTheShownDocument)
{
    ASSERT_NE(m_control->GetWebView(), nullptr);
    ASSERT_TRUE(ShowAndWait("first"));
    const wxString badLocations[] = {"", m_tmp.Path() + "/missing-document", m_tmp.Path()};
    for (const wxString& location : badLocations) {
        SCOPED_TRACE(location.utf8_string());
        EXPECT_FALSE(m_control->OpenLocation(location, 0, nullptr));
        krevo_test::PumpEventsFor(100);
        EXPECT_EQ(m_control->GetLoadCount(), 1u);
        EXPECT_TRUE(m_control->IsLoaded());
        EXPECT_EQ(PageText(), "first");
    }
}

// While it is in scope the process cannot open any new file.
class NoNewFiles {
public:
    NoNewFiles()
    {
        m_ok = getrlimit(RLIMIT_NOFILE, &m_old) == 0;
        if (m_ok) {
            rlimit none = m_old;
            none.rlim_cur = 0;
            m_ok = setrlimit(RLIMIT_NOFILE, &none) == 0;
        }
    }
    ~NoNewFiles()
    {
        if (m_ok)
            setrlimit(RLIMIT_NOFILE, &m_old);
    }
    NoNewFiles(const NoNewFiles&) = delete;
    NoNewFiles& operator=(const NoNewFiles&) = delete;
    bool Ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

TEST_F(PreviewTest, TempFileThatCannotBeCreatedKeepsTheShownDocument)
{
    ASSERT_NE(m_control->GetWebView(), nullptr);
    ASSERT_TRUE(ShowAndWait("first"));
    {
        NoNewFiles noFiles;
        ASSERT_TRUE(noFiles.Ok());
        ShowHtmlDocument("second", 2, m_control);
    }
    krevo_test::PumpEventsFor(200);
    EXPECT_EQ(PageText(), "first");
    EXPECT_EQ(m_control->GetLoadCount(), 1u);
    EXPECT_TRUE(LeftoverTempFiles().empty()) << wxJoin(LeftoverTempFiles(), ' ');
}

TEST_F(PreviewTest, WithoutPreviewControlNothingIsShownAndNoFileLeft)
{
    ShowHtmlDocument("abc", 2, nullptr);
    krevo_test::PumpEventsFor(100);
    EXPECT_EQ(m_control->GetLoadCount(), 0u);
    EXPECT_TRUE(LeftoverTempFiles().empty()) << wxJoin(LeftoverTempFiles(), ' ');
}

TEST_F(PreviewTest, PrivateCopiesGoWithTheControl)
{
    ASSERT_NE(m_control->GetWebView(), nullptr);
    ASSERT_TRUE(ShowAndWait("one"));
    ASSERT_TRUE(ShowAndWait("two"));
    ASSERT_EQ(CopyDirectories().size(), 1u);
    m_control->Destroy();
    m_control = nullptr;
    EXPECT_TRUE(CopyDirectories().empty()) << wxJoin(CopyDirectories(), ' ');
}

// A document of the size a real conversion produces: every row full of cells, each a fill
// character with up to four stacked marks.
TEST_F(PreviewTest, LargeDocumentLoadsCompletely)
{
    ASSERT_NE(m_control->GetWebView(), nullptr);
    const wchar_t marks[] = {0x0300, 0x0301, 0x0308, 0x0334, 0x0336, 0x0360, 0x0361, 0x036F};
    wxString body;
    wxString expectedText;
    for (int row = 0; row < 60; ++row) {
        wxString line;
        for (int cell = 0; cell < 150; ++cell) {
            line << L'.';
            for (int m = 0; m < (row * 7 + cell) % 5; ++m)
                line << marks[(row + cell + m) % 8];
        }
        body << line << "<br/>";
        expectedText << line << "\n";
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ShowAndWait(body));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("load_ms", static_cast<int>(ms));
    std::printf("large document (%zu characters) loaded in %ld ms\n", body.length(), static_cast<long>(ms));
    EXPECT_EQ(PageText(), expectedText.utf8_string());
}

// Restores the web view backend when a test that disabled it ends, however it ends.
struct BackendBlock {
    BackendBlock() { KrevoWebControl::SetBackendAvailableForTesting(false); }
    ~BackendBlock() { KrevoWebControl::SetBackendAvailableForTesting(true); }
};

TEST(WebControlWithoutEngine, StaysEmptyAndRefusesDocuments)
{
    krevo_test::ScopedTempDir tmp;
    ASSERT_FALSE(tmp.Path().empty());
    const wxString document = tmp.Path() + "/document.xhtml";
    ASSERT_TRUE(WriteHtmlDocumentFile(document, "abc", 2));
    {
        BackendBlock block;
        EXPECT_FALSE(KrevoWebControl::InitializeEngine("runtime"));
        EXPECT_FALSE(KrevoWebControl::IsEngineRunning());
        auto* frame = new wxFrame(nullptr, wxID_ANY, "no engine", wxPoint(0, 0), wxSize(400, 300));
        auto* control = new KrevoWebControl(frame, 9001, wxPoint(0, 0), wxSize(400, 300));
        frame->Show();
        EXPECT_EQ(control->GetWebView(), nullptr);
        EXPECT_TRUE(control->GetChildren().empty());
        EXPECT_FALSE(control->OpenLocation(document, 0, nullptr));
        ShowHtmlDocument("abc", 2, control);
        krevo_test::PumpEventsFor(100);
        EXPECT_EQ(control->GetLoadCount(), 0u);
        EXPECT_FALSE(control->IsLoaded());
        EXPECT_EQ(control->GetPageText().utf8_string(), "");
        EXPECT_TRUE(tmp.Entries("KrevoImg-*", wxDIR_FILES | wxDIR_DIRS).empty());
        wxWeakRef<wxFrame> ref(frame);
        frame->Destroy();
        krevo_test::PumpEventsUntil([&] { return !ref; }, 5000);
    }
    // Once the backend can be used again the engine starts.
    EXPECT_TRUE(KrevoWebControl::InitializeEngine("runtime"));
    EXPECT_TRUE(wxFileName::FileExists(document));
}

// A document written on another thread (as a run writes it) and taken by the control: the
// file is moved into the control's folder, not copied, and shown; the bytes encoded row by
// row make the same file as the text. A file that was never taken goes with its owner.
TEST_F(PreviewTest, DocumentWrittenElsewhereIsTakenAndShown)
{
    ASSERT_NE(m_control->GetWebView(), nullptr);
    const wxString body = wxString::FromUTF8(".\xCC\x81\xCC\x88<br/>.\xCD\xA0x<br/>");
    wxString fromText;
    std::thread([&] { fromText = WriteTemporaryDocument(body, kPreviewFontSize, DocumentLook::Light); }).join();
    const std::string utf8 = body.utf8_string();
    const wxString fromBytes = WriteTemporaryDocument(std::string_view(utf8), kPreviewFontSize, DocumentLook::Light);
    ASSERT_FALSE(fromText.empty());
    ASSERT_FALSE(fromBytes.empty());
    EXPECT_EQ(krevo_test::ReadFileBytes(fromText), FontDocumentBytes(utf8));
    EXPECT_EQ(krevo_test::ReadFileBytes(fromBytes), FontDocumentBytes(utf8));

    {
        DocumentFile dropped(fromBytes);
    }
    EXPECT_FALSE(wxFileName::FileExists(fromBytes));
    EXPECT_TRUE(m_control->TakeDocument(fromText));
    EXPECT_FALSE(wxFileName::FileExists(fromText));
    ASSERT_TRUE(krevo_test::PumpEventsUntil([&] { return m_control->IsLoaded(); }, kLoadTimeoutMs));
    EXPECT_EQ(PageText(), ".\xCC\x81\xCC\x88\n.\xCD\xA0x\n");
    EXPECT_TRUE(LeftoverTempFiles().empty()) << wxJoin(LeftoverTempFiles(), ' ');

    // A file that is not there is refused, and what is shown stays.
    EXPECT_FALSE(m_control->TakeDocument(m_tmp.Path() + "/missing-document"));
    EXPECT_TRUE(m_control->IsLoaded());
    EXPECT_EQ(PageText(), ".\xCC\x81\xCC\x88\n.\xCD\xA0x\n");
}

} // namespace
