// The preview's drawing of art fitted in a place's font: the body's lines, marks stacked by
// the font's anchors as browsers stack them, and the document around the drawing.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/mstream.h>

#include "output/art_drawing.h"
#include "output/output_test_support.h"

namespace {

wxImage Decode(const DrawnArt& art)
{
    wxMemoryInputStream in(art.png.data(), art.png.size());
    wxImage image;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    image.LoadFile(in, wxBITMAP_TYPE_PNG);
    return image;
}

// The first row (from the top) with a pixel darker than the ground, or -1.
int TopInkRow(const wxImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128)
                return y;
    return -1;
}

TEST(BodyLines, SplitAtLineBreaksWithoutMarkupAndWithCharacters)
{
    const struct {
        std::string body;
        std::vector<std::string> lines;
    } cases[] = {
        {"a<br/>b<br/>", {"a", "b"}},
        {"Box 1 of 2:<br/>.\xCC\x81.<br/>\n", {"Box 1 of 2:", ".\xCC\x81."}},
        {"x<br/><br/>y", {"x", "", "y"}},
        {"&amp;&lt;&#160;&#xA0;&bogus;<b>t</b>", {"&<\xC2\xA0\xC2\xA0&bogus;t"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(BodyLines(c.body), c.lines);
    }
}

// In Noto Sans (Discord's) a stack of grave tone marks grows upward by the font's
// mark-to-mark anchors: drawn, four reach well above one, where the web view would put all
// four on the spot of the first.
TEST(ArtDrawing, MarksStackAsTheFontsAnchorsPlaceThem)
{
    ASSERT_TRUE(krevo_test::AddPlaceFonts()) << "the fonts are unpacked by the fetch_fonts test (run through ctest)";
    const DocumentLook look = DocumentLook::Preview.In(FontProfileId::Discord);
    const std::optional<DrawnArt> one = DrawArt({".\xCD\x80"}, look);
    const std::optional<DrawnArt> four = DrawArt({".\xCD\x80\xCD\x80\xCD\x80\xCD\x80"}, look);
    ASSERT_TRUE(one && four);
    const wxImage oneImage = Decode(*one);
    const wxImage fourImage = Decode(*four);
    ASSERT_TRUE(oneImage.IsOk() && fourImage.IsOk());
    EXPECT_EQ(oneImage.GetWidth(), one->width);
    EXPECT_EQ(oneImage.GetHeight(), 22 + 2 * kDrawingMargin);
    const int oneTop = TopInkRow(oneImage);
    const int fourTop = TopInkRow(fourImage);
    ASSERT_GE(oneTop, 0);
    ASSERT_GE(fourTop, 0);
    EXPECT_GE(oneTop - fourTop, 6) << "one accent's ink from row " << oneTop << ", four's from " << fourTop;
    // A dark look draws light ink on its ground.
    const std::optional<DrawnArt> dark = DrawArt({"."}, DocumentLook::Dark.In(FontProfileId::Document));
    ASSERT_TRUE(dark);
    const wxImage darkImage = Decode(*dark);
    EXPECT_EQ(darkImage.GetRed(0, 0), 0x31);
    EXPECT_EQ(darkImage.GetBlue(0, 0), 0x38);
}

TEST(ArtDrawing, PreviewDocumentDrawsFittedArtAndKeepsItsText)
{
    const std::string body = "Box 1 of 1:<br/>.\xCC\x80.<br/>..<br/>";
    // Fitted in a place's font: the drawing, the grid's size, and the text over it.
    const std::string drawn = PreviewDocumentUtf8(body, 2, DocumentLook::Preview.In(FontProfileId::Document));
    EXPECT_EQ(drawn.find(HtmlDocumentStartUtf8(2, DocumentLook::Preview.In(FontProfileId::Document))), 0u);
    EXPECT_NE(drawn.find("src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
    EXPECT_NE(drawn.find("height=\"" + std::to_string(3 * 15 + 2 * kDrawingMargin) + "\""), std::string::npos);
    EXPECT_NE(drawn.find("<span style=\"color:transparent;\">" + body + "</span>"), std::string::npos);

    // Not fitted in a font, or too large to draw: the document as it is saved.
    EXPECT_EQ(PreviewDocumentUtf8(body, 2, DocumentLook::Preview), BuildHtmlDocumentUtf8(wxString::FromUTF8(body), 2, DocumentLook::Preview));
    std::string tall;
    for (int i = 0; i < 200000; ++i)
        tall += ".<br/>";
    const DocumentLook placed = DocumentLook::Dark.In(FontProfileId::Discord);
    EXPECT_EQ(PreviewDocumentUtf8(tall, 2, placed), BuildHtmlDocumentUtf8(wxString::FromUTF8(tall), 2, placed));
    const std::string wide = std::string(30000, '.') + "<br/>";
    std::string wideArt;
    for (int i = 0; i < 400; ++i)
        wideArt += wide;
    EXPECT_EQ(PreviewDocumentUtf8(wideArt, 2, placed), BuildHtmlDocumentUtf8(wxString::FromUTF8(wideArt), 2, placed));
}

} // namespace
