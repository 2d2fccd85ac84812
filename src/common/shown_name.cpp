#include "common/shown_name.h"

#include <cstddef>

namespace {

// The length of the valid UTF-8 character at `at` (shortest form, no surrogates, at most
// U+10FFFF), or 0 when the byte there starts none.
size_t CharacterLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // shorter forms
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

bool IsControl(const std::string& text, size_t at, size_t length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead < 0x20 || lead == 0x7F;
    // U+0080 to U+009F, the C1 controls (C2 80 to C2 9F).
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

} // namespace

std::string ShownName(const std::string& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        const size_t length = CharacterLength(name, at);
        if (length > 0 && !IsControl(name, at, length)) {
            shown.append(name, at, length);
            at += length;
            continue;
        }
        // A control character is written byte by byte; a bad byte alone, as the bytes
        // after it may start a valid character.
        const size_t count = length > 0 ? length : 1;
        for (size_t i = 0; i < count; ++i) {
            const auto b = static_cast<unsigned char>(name[at + i]);
            shown += "\\x";
            shown += kHex[b >> 4];
            shown += kHex[b & 0xF];
        }
        at += count;
    }
    return shown;
}
