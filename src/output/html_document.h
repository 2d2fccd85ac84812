// The XHTML document that carries a piece of text art: a fixed header, the body as given
// (already holding its own markup, never escaped) and a fixed footer. No window code here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "engine/font_profile.h"

// How the page looks: dark text on the browser's light ground in the font the document asks
// for (the document that is saved and written by the command line); or, in the preview, in
// a font every machine with the program has (DejaVu Sans before the document's Verdana, so
// that the art keeps its proportions whatever else is installed), dark on light or light
// on a dark ground, the way a chat with a dark theme shows the art. Art fitted in a place's
// font is set in that font, size and line height (its colours as above), so that it keeps
// the proportions it was fitted for.
struct DocumentLook {
    enum Kind : uint8_t { kLight, kPreview, kDark };
    Kind kind = kLight;
    std::optional<FontProfileId> place;

    static const DocumentLook Light;
    static const DocumentLook Preview;
    static const DocumentLook Dark;

    // This look with the text in the font of `fittedFor` (none: as the look sets it).
    DocumentLook In(std::optional<FontProfileId> fittedFor) const
    {
        DocumentLook look = *this;
        look.place = fittedFor;
        return look;
    }
};
inline const DocumentLook DocumentLook::Light{DocumentLook::kLight, std::nullopt};
inline const DocumentLook DocumentLook::Preview{DocumentLook::kPreview, std::nullopt};
inline const DocumentLook DocumentLook::Dark{DocumentLook::kDark, std::nullopt};
inline bool operator==(const DocumentLook& a, const DocumentLook& b)
{
    return a.kind == b.kind && a.place == b.place;
}
inline bool operator!=(const DocumentLook& a, const DocumentLook& b)
{
    return !(a == b);
}

// The colours of a look, as 0xRRGGBB: a dark look's light text on its dark ground, or the
// browser's black on white.
struct PageColours {
    uint32_t text;
    uint32_t ground;
};
PageColours ColoursOf(const DocumentLook& look);

// The look of a saved document: the plain light one, or for art fitted in a place's font,
// that font, size and line height, in the colours the art was made for (`dark`: light text
// on a dark ground), as the preview shows it.
DocumentLook SavedDocumentLook(std::optional<FontProfileId> fittedFor, bool dark);

// The three lines header, body, footer. A non-zero font size (negative ones included)
// wraps the body in <font size="N">...</font>; size 0 leaves it bare, as does a look in a
// place's font (which sets the size itself).
wxArrayString BuildHtmlDocumentLines(const wxString& body, int fontSize, DocumentLook look = DocumentLook::Light);

// Appends `text` to `bytes` as UTF-8; a character that cannot be encoded (a lone
// surrogate, a value past U+10FFFF) is written as U+FFFD.
void AppendUtf8(std::string& bytes, const wxString& text);
// The same for the characters of `text` from index `from` to its end.
void AppendUtf8(std::string& bytes, const wxString& text, size_t from);
// Writes the UTF-8 of the characters [p, end) at `out`, which needs room for the encoded
// bytes and one byte past them (four bytes a character and one more always do); returns
// the end of what was written. Unencodable characters become U+FFFD, as above.
char* EncodeUtf8(const wxStringCharType* p, const wxStringCharType* end, char* out);

// The document bytes before the body (header line and its line end) and after it (the
// body's line end, the footer line and its line end).
std::string HtmlDocumentStartUtf8(int fontSize, DocumentLook look = DocumentLook::Light);
std::string HtmlDocumentEndUtf8(int fontSize, DocumentLook look = DocumentLook::Light);

// The bytes of the document file: every line followed by "\n", UTF-8 without a
// byte-order mark. The start, the body and the end above, one after the other.
std::string BuildHtmlDocumentUtf8(const wxString& body, int fontSize, DocumentLook look = DocumentLook::Light);

// Writes the document bytes to `path`, replacing what is there. Returns false when the
// file cannot be opened or fully written.
bool WriteHtmlDocumentFile(const wxString& path, const wxString& body, int fontSize,
                           DocumentLook look = DocumentLook::Light);
