// A description that travels with the art: in the page (the art one image labelled with it,
// and the description as text), in copied text (its last line), in a saved PNG; and nothing
// of it when none is given.
#include <string>

#include <gtest/gtest.h>

#include "engine/run_settings.h"
#include "output/art_description.h"
#include "output/document_format.h"
#include "output/document_saving.h"
#include "output/output_test_support.h"
#include "support/png_reading.h"

namespace {

const wxString kBody = wxString::FromUTF8("Box 1 of 1:<br/>.\xCC\x81.<br/>");

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

TEST(ArtDescription, PageLabelsTheArtAndShowsTheDescriptionOnce)
{
    const struct {
        const char* description;
        const char* escaped;
    } cases[] = {
        {"A cat", "A cat"},
        {"<b>Tom</b> & \"Jerry\"'s", "&lt;b&gt;Tom&lt;/b&gt; &amp; &quot;Jerry&quot;&#39;s"},
        {"  two\nlines\t ", "two lines"},
    };
    const DocumentLook looks[] = {DocumentLook::Light, DocumentLook::Dark.In(FontProfileId::Discord)};
    for (const DocumentLook& look : looks) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.description);
            const std::string page = DocumentBytes(kBody, DocumentFormat::Html, look, c.description);
            const std::string plain = DocumentBytes(kBody, DocumentFormat::Html, look);
            const std::string label = std::string("<div role=\"img\" aria-label=\"") + c.escaped + "\">";
            const std::string text = std::string(">") + c.escaped + "</p>";
            EXPECT_EQ(Count(page, label), 1u) << page;
            EXPECT_EQ(Count(page, text), 1u) << page;
            EXPECT_EQ(Count(page, c.escaped), 2u) << "the label and the text, nowhere else";
            // The container holds the art's body, and the description follows it in the body.
            const size_t container = page.find(label);
            const size_t art = page.find(".\xCC\x81.");
            const size_t closed = page.find("</div>");
            EXPECT_LT(page.find("<body"), container);
            EXPECT_LT(container, art);
            EXPECT_LT(art, closed);
            EXPECT_LT(closed, page.find(text));
            EXPECT_LT(page.find(text), page.find("</body>"));
            // Taking the additions out leaves the page without a description.
            std::string without = page;
            without.erase(container, label.size());
            const size_t added = without.find("</div>");
            without.erase(added, without.find("</p>") + 4 - added);
            EXPECT_EQ(without, plain);
        }
    }
}

TEST(ArtDescription, NoDescriptionLeavesEveryFormAsItWas)
{
    for (const char* none : {"", "   ", "\n"}) {
        SCOPED_TRACE(std::string("'") + none + "'");
        EXPECT_EQ(DocumentBytes(kBody, DocumentFormat::Html, DocumentLook::Light, none),
                  BuildHtmlDocumentUtf8(kBody, kPreviewFontSize, DocumentLook::Light));
        EXPECT_EQ(DocumentBytes(kBody, DocumentFormat::Text, DocumentLook::Light, none),
                  DocumentBytes(kBody, DocumentFormat::Text));
    }
    EXPECT_EQ(Count(DocumentBytes(kBody, DocumentFormat::Html, DocumentLook::Light), "role="), 0u);
}

TEST(ArtDescription, TextGetsTheDescriptionAsItsLastLine)
{
    EXPECT_EQ(DocumentBytes(kBody, DocumentFormat::Text, DocumentLook::Light, "A cat\non a mat"),
              "Box 1 of 1:\n.\xCC\x81.\nImage description: A cat on a mat\n");
    EXPECT_EQ(TextWithDescription("..", "x"), "..\nImage description: x\n");
    EXPECT_EQ(TextWithDescription("..\n", ""), "..\n");
}

TEST(ArtDescription, SavedPictureCarriesIt)
{
    krevo_test::ScopedTempDir dir;
    const std::string path = (dir.Path() + "/art.PNG").utf8_string();
    ASSERT_EQ(FormatForPath(path), DocumentFormat::Png);
    ASSERT_EQ(SaveDocument(path, kBody, DocumentLook::Light, "A cat & a dot"), "");
    const std::string png = krevo_test::ReadFileBytes(wxString::FromUTF8(path));
    EXPECT_EQ(png, DocumentBytes(kBody, DocumentFormat::Png, DocumentLook::Light, "A cat & a dot"));
    const auto texts = krevo_test::PngTexts(png);
    ASSERT_EQ(texts.count("Description"), 1u);
    EXPECT_EQ(texts.find("Description")->second, "A cat & a dot");
    // Two lines of the page's 15 px, and the margins.
    EXPECT_EQ(krevo_test::HeaderSize(png).height, 2u * 15 + 16);
    // Only the file is left beside it, and a picture too wide to draw is not saved.
    EXPECT_EQ(dir.Entries("*", wxDIR_FILES | wxDIR_HIDDEN).size(), 1u);
    const std::string wide = (dir.Path() + "/wide.png").utf8_string();
    EXPECT_NE(SaveDocument(wide, wxString(wxT('-'), 20000)).find("pixels wide"), std::string::npos);
    EXPECT_EQ(dir.Entries("*", wxDIR_FILES | wxDIR_HIDDEN).size(), 1u);
}

} // namespace
