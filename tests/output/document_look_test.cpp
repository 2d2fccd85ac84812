// The dark look of the document: the preview's light text on a dark ground. It differs
// from the light document, which is saved and written by the command line, in the body's
// style alone.
#include <string>

#include <gtest/gtest.h>

#include "output/html_document.h"
#include "output/output_test_support.h"

namespace {

const std::string kLightBody = R"(  <body style="font-family:Verdana;font-size:6px;">)";
const std::string kPreviewBody = R"(  <body style="font-family:'DejaVu Sans',Verdana;font-size:6px;">)";
const std::string kDarkBody = R"(  <body style="font-family:'DejaVu Sans',Verdana;font-size:6px;)"
                              R"(background-color:#313338;color:#dbdee1;">)";

// `light` with its body start tag (which must be there exactly once) made `body`.
std::string WithBody(const std::string& light, const std::string& body)
{
    const size_t at = light.find(kLightBody);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(light.find(kLightBody, at + 1), std::string::npos);
    if (at == std::string::npos)
        return std::string();
    return light.substr(0, at) + body + light.substr(at + kLightBody.size());
}

// The preview's looks name a font every machine with the program has before the document's
// own, and differ from the saved document in the body's style alone.
TEST(DocumentLookTest, PreviewDocumentsDifferInTheBodyStyleOnly)
{
    const struct {
        wxString body;
        int fontSize;
    } cases[] = {
        {"abc", 2},
        {"abc", 0},
        {wxString::FromUTF8(".\xCC\x81\xCD\xA0<br/>Box 1 of 2:<br/>"), 2},
        {"100%i %s", -3},
        {"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.body.utf8_string() << " at " << c.fontSize);
        const std::string light = BuildHtmlDocumentUtf8(c.body, c.fontSize);
        EXPECT_EQ(BuildHtmlDocumentUtf8(c.body, c.fontSize, DocumentLook::Light), light);
        EXPECT_EQ(BuildHtmlDocumentUtf8(c.body, c.fontSize, DocumentLook::Preview), WithBody(light, kPreviewBody));
        EXPECT_EQ(BuildHtmlDocumentUtf8(c.body, c.fontSize, DocumentLook::Dark), WithBody(light, kDarkBody));
        EXPECT_EQ(HtmlDocumentStartUtf8(c.fontSize, DocumentLook::Dark),
                  WithBody(HtmlDocumentStartUtf8(c.fontSize), kDarkBody));
        // The light document starts as the preview always wrote it.
        EXPECT_EQ(light.compare(0, std::string(krevo_test::kDocumentHeader).size(), krevo_test::kDocumentHeader), 0);
    }
}

// Art fitted in a place's font is shown in that font, size and line height, without the
// <font> element (whose size would win), light or dark; the plain document it equals
// in everything but the body's style.
TEST(DocumentLookTest, ArtFittedForAPlaceIsSetInItsFontSizeAndLineHeight)
{
    const struct {
        DocumentLook look;
        std::string body;
    } cases[] = {
        {DocumentLook::Preview.In(FontProfileId::Discord),
         R"(  <body style="font-family:'Noto Sans','DejaVu Sans',Verdana;font-size:16px;line-height:22px;">)"},
        {DocumentLook::Dark.In(FontProfileId::Twitch),
         R"(  <body style="font-family:'Inter','DejaVu Sans',Verdana;font-size:13px;line-height:20px;)"
         R"(background-color:#313338;color:#dbdee1;">)"},
        {DocumentLook::Preview.In(FontProfileId::Document),
         R"(  <body style="font-family:'DejaVu Sans',Verdana;font-size:13px;line-height:15px;">)"},
    };
    const wxString art = wxString::FromUTF8(".\xCC\x81\xCD\xA0<br/>.<br/>");
    const std::string plain = BuildHtmlDocumentUtf8(art, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        for (int fontSize : {2, 0, -3})
            EXPECT_EQ(BuildHtmlDocumentUtf8(art, fontSize, c.look), WithBody(plain, c.body));
        EXPECT_EQ(HtmlDocumentStartUtf8(2, c.look) + ".<br/>" + HtmlDocumentEndUtf8(2, c.look),
                  BuildHtmlDocumentUtf8(".<br/>", 2, c.look));
    }
    EXPECT_NE(DocumentLook::Preview.In(FontProfileId::Discord), DocumentLook::Preview);
    EXPECT_EQ(DocumentLook::Preview.In(std::nullopt), DocumentLook::Preview);
}

TEST(DocumentLookTest, FileWriterTakesTheLook)
{
    krevo_test::ScopedTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString path = dir.Path() + "/dark.xhtml";
    ASSERT_TRUE(WriteHtmlDocumentFile(path, "a<br/>b<br/>", 2, DocumentLook::Dark));
    EXPECT_EQ(krevo_test::ReadFileBytes(path), BuildHtmlDocumentUtf8("a<br/>b<br/>", 2, DocumentLook::Dark));
    EXPECT_NE(krevo_test::ReadFileBytes(path).find(kDarkBody), std::string::npos);
}

} // namespace
