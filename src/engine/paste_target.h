// Places the art is pasted into, each taking only so much text counted in its own unit,
// and the grouping of the art's lines into boxes that each fit.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/font_profile.h"

// How a place counts text.
enum class TextUnit {
    Characters,  // Unicode code points
    Utf16Units,  // UTF-16 code units
    Graphemes,   // user-perceived characters: a base character with its combining marks is one
    Utf8Bytes,   // bytes of the UTF-8 encoding
    // As a web composer that counts with a character pattern does (Mastodon's): each
    // character together with at most two combining marks right after it is one; further
    // marks count again in threes.
    ComposerCharacters,
};

struct TextLimit {
    TextUnit unit;
    long maximum;
};

struct PasteTarget {
    const char* name;  // on the command line
    const char* label; // in the window, before translation
    // Up to two limits, all of which a box must keep; none for Anywhere.
    TextLimit limits[2];
    int limitCount;
    // The place shows text light on a dark ground unless its user changes that.
    bool darkByDefault;
    // The place joins the lines of a message into one (Twitch's chat): each line is a box.
    bool oneLinePerBox = false;
    // The font the place shows text in (Document: not known, a page).
    FontProfileId profile = FontProfileId::Document;
};


// In the window's order; the first is Anywhere, with no limit.
inline constexpr PasteTarget kPasteTargets[] = {
    {"anywhere", "Anywhere", {}, 0, false},
    {"discord", "Discord", {{TextUnit::Characters, 2000}}, 1, true, false, FontProfileId::Discord},
    {"discord-nitro", "Discord Nitro", {{TextUnit::Characters, 4000}}, 1, true, false, FontProfileId::Discord},
    {"twitch", "Twitch chat", {{TextUnit::Characters, 500}}, 1, true, true, FontProfileId::Twitch},
    {"mastodon", "Mastodon", {{TextUnit::ComposerCharacters, 500}, {TextUnit::Graphemes, 500}}, 2, true, false,
     FontProfileId::Mastodon},
    {"bluesky", "Bluesky", {{TextUnit::Graphemes, 300}, {TextUnit::Utf8Bytes, 3000}}, 2, false, false,
     FontProfileId::Bluesky},
    {"telegram", "Telegram", {{TextUnit::Utf16Units, 4096}}, 1, false, false, FontProfileId::Telegram},
};

// The target named `name`, or null.
const PasteTarget* FindPasteTarget(const std::string& name);

// A target that takes `characters` characters.
PasteTarget CustomPasteTarget(long characters);

// The length of `text` in `unit`.
long MeasureText(const wxString& text, TextUnit unit);

// The lines of the art grouped into boxes: box i holds lines [starts[i], starts[i + 1]).
struct PasteBoxes {
    std::vector<wxString> lines; // the art's lines, without their breaks
    std::vector<size_t> starts;  // first line of each box, then the number of lines
    // The first line that alone is longer than the target takes (-1: none); it stands in a
    // box of its own.
    long overLongLine = -1;

    size_t Count() const { return starts.empty() ? 0 : starts.size() - 1; }
    // The text of box `index`: its lines joined by newlines.
    wxString BoxText(size_t index) const;
};

// Groups the lines of a document body (lines ended by "<br/>") into as few boxes as the
// limits of `target` allow, each of whole lines in order, the newlines between them
// counted too; one line a box where the target joins lines. Without limits all lines make
// one box. Empty lines at the end that would make boxes of their own are left out: a box
// with nothing in it cannot be sent.
PasteBoxes GroupIntoBoxes(const wxString& body, const PasteTarget& target);

// A document body with each box announced by a heading line "Box N of M:".
wxString BoxedBody(const PasteBoxes& boxes);

// Groups the lines of `body` for `target` and, when the target has limits, rewrites
// `body` with the boxes announced. What a run does with its text at the end.
PasteBoxes ArrangeForTarget(wxString& body, const PasteTarget& target);
