// File names in messages: valid UTF-8 kept, every other byte and every control character
// escaped, so a message is one line of valid UTF-8 whatever the name.
#include <string>

#include <gtest/gtest.h>

#include "common/shown_name.h"

TEST(ShownName, KeepsValidTextAndEscapesEveryOtherByte)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain", "dir/picture.png", "dir/picture.png"},
        {"accents and CJK", "caf\xC3\xA9/\xE7\x8C\xAB.png", "caf\xC3\xA9/\xE7\x8C\xAB.png"},
        {"four-byte character", "\xF0\x9F\x98\x80.png", "\xF0\x9F\x98\x80.png"},
        {"Latin-1 byte", "bad\xFFname.png", "bad\\xFFname.png"},
        {"each bad byte once", "\xFE\xFF", "\\xFE\\xFF"},
        {"lead byte cut short at the end", "a\xC3", "a\\xC3"},
        // The byte after a lead without its continuation is read again on its own.
        {"lead followed by ASCII", "\xE2(x", "\\xE2(x"},
        {"lone continuation", "\x80x", "\\x80x"},
        {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"newline and tab", "two\nlines\t.png", "two\\x0Alines\\x09.png"},
        {"terminal escape", "\x1B[31mred", "\\x1B[31mred"},
        {"delete", "a\x7F", "a\\x7F"},
        {"C1 control", "a\xC2\x9B", "a\\xC2\\x9B"},
        {"first character after the C1 range", "\xC2\xA0", "\xC2\xA0"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownName(c.bytes), c.shown);
    }
}
