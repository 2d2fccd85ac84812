// The document body encoded row by row during a run: the same bytes as encoding the
// final text, or an honest refusal when a row's closing removed text it had encoded.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <wx/image.h>

#include "engine/conversion_run.h"
#include "output/html_document.h"
#include "output/html_document_body.h"
#include "support/reference_state.h"

namespace {

class EncodingHost : public ConversionHost {
public:
    bool block = false;
    bool split = false;
    long maximum = 1501;
    bool fixed = false;
    DocumentBodyBytes body;

    bool SpeedMode() const override { return true; }
    bool ShowPreview() const override { return false; }
    bool BlockMode() const override { return block; }
    bool SplitLines() const override { return split; }
    long SplitMaximum() const override { return maximum; }
    void ReportLineTooLong(const wxString&, const wxString&) override {}
    bool SettingsFixedDuringRun() const override { return fixed; }
    void OnRowClosed(const wxString& text, size_t unchangedLength) override { body.OnRowClosed(text, unchangedLength); }
};

// Stripes of black and white with noise, and whole white bands (rows of nothing but the
// fill character, which closing a row removes).
wxImage MakePicture(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    wxImage image(width, height, false);
    unsigned char* p = image.GetData();
    for (int y = 0; y < height; ++y) {
        const bool band = (y / 20) % 3 == 1;
        for (int x = 0; x < width; ++x, p += 3) {
            const unsigned char v = band || (x / 7 + y / 5) % 2 == 0 ? 255 : static_cast<unsigned char>(rng() % 90);
            p[0] = p[1] = p[2] = v;
        }
    }
    return image;
}

struct BodyCase {
    const char* name;
    wchar_t fill;
    bool block;
    bool split;
    long maximum;
    int threads;
    bool expectMatch; // whether the row-by-row bytes can follow the text to its end
};

TEST(DocumentBodyBytes, GivesTheBytesOfTheFinalTextOrRefuses)
{
    const BodyCase cases[] = {
        {"dot", L'.', false, false, 1501, 1, true},
        {"dot_parallel", L'.', false, false, 1501, 2, true},
        {"block_mode", L'.', true, false, 1501, 2, true},
        {"non_breaking_space", L'\u00A0', false, false, 1501, 2, true},
        {"line_too_long", L'.', true, true, 40, 2, true},
        // The boxes rewrite the whole text at the end.
        {"boxes", L'.', false, true, 1501, 2, false},
        // A row of nothing but ">" is trimmed into the line break before it.
        {"fill_closing_bracket", L'>', false, false, 1501, 1, false},
        {"fill_closing_bracket_parallel", L'>', false, false, 1501, 2, false},
        {"fill_closing_bracket_block", L'>', true, false, 1501, 2, true},
    };
    const wxImage picture = MakePicture(230, 170, 5);
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetReferenceState();
        referenceState.fillChar = c.fill;
        EncodingHost host;
        host.block = c.block;
        host.split = c.split;
        host.maximum = c.maximum;
        host.fixed = c.threads > 1;
        ConversionOptions options;
        options.workerThreads = c.threads;
        RunConversion(picture, options, host, referenceState);
        const wxString& text = referenceState.outputText;
        ASSERT_GT(text.length(), 100u);
        EXPECT_EQ(host.body.Matches(text), c.expectMatch);
        if (host.body.Matches(text)) {
            std::string expected;
            AppendUtf8(expected, text);
            EXPECT_TRUE(host.body.Bytes() == expected);
        }
    }
}

} // namespace
