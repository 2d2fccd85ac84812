#include "output/html_document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <wx/ffile.h>
#include <wx/intl.h>

namespace {
// Pieces of the header shared by both variants: XML declaration, document type, root
// element, head, and the body start tag that sets the typeface (that of the light look).
#define KREVO_DOCUMENT_HEADER_START                                                        \
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"                                           \
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "                          \
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"                               \
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">"                                        \
    "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/> </head>" \
    KREVO_LIGHT_BODY_START

#define KREVO_LIGHT_BODY_START "  <body style=\"font-family:Verdana;font-size:6px;\">"

const char plainHeader[] = KREVO_DOCUMENT_HEADER_START;
// Looked up as a translatable message, then formatted with the size.
const char fontHeaderTemplate[] = KREVO_DOCUMENT_HEADER_START "<font size=\"%i\">";
#undef KREVO_DOCUMENT_HEADER_START

// The body start tag of each look: the preview's name their own font first, the dark one
// adds the colours of a dark chat.
const char lightBodyStart[] = KREVO_LIGHT_BODY_START;
const char previewBodyStart[] = "  <body style=\"font-family:'DejaVu Sans',Verdana;font-size:6px;\">";
constexpr PageColours kLightColours{0x000000, 0xFFFFFF};
constexpr PageColours kDarkColours{0xDBDEE1, 0x313338};
#undef KREVO_LIGHT_BODY_START

const char plainFooter[] = "</body></html>";
const char fontFooter[] = "</font></body></html>";
} // namespace

namespace {
// The style that gives the dark look its colours.
wxString DarkColoursStyle()
{
    return wxString::Format("background-color:#%06x;color:#%06x;", kDarkColours.ground, kDarkColours.text);
}

// A look in a place's font sets the size in its body tag: no <font> element then.
int FontElementSize(int fontSize, const DocumentLook& look)
{
    return look.place ? 0 : fontSize;
}

// The body start tag of a look in a place's font: that font first, then the preview's own
// for a machine without it, at the place's size and line height.
wxString PlaceBodyStart(const DocumentLook& look)
{
    const FontProfileSetting& place = kFontProfileSettings[static_cast<int>(*look.place)];
    wxString families = wxString::Format("'%s'", place.family);
    if (wxString(place.family) != "DejaVu Sans")
        families += ",'DejaVu Sans'";
    wxString style = wxString::Format("font-family:%s,Verdana;font-size:%gpx;line-height:%dpx;", families,
                                      place.sizePx, place.lineHeightPx);
    if (look.kind == DocumentLook::kDark)
        style += DarkColoursStyle();
    return "  <body style=\"" + style + "\">";
}

// The header line: the font variant for any non-zero size (the template looked up as a
// translatable message, then formatted), the plain variant for 0; the other looks have
// their own body start tag.
wxString DocumentHeader(int fontSize, const DocumentLook& look)
{
    wxString header;
    fontSize = FontElementSize(fontSize, look);
    if (fontSize == 0)
        header = plainHeader;
    else
        header.Printf(wxGetTranslation(fontHeaderTemplate), fontSize);
    if (look.place)
        header.Replace(lightBodyStart, PlaceBodyStart(look), false);
    else if (look.kind == DocumentLook::kPreview)
        header.Replace(lightBodyStart, previewBodyStart, false);
    else if (look.kind == DocumentLook::kDark)
        header.Replace(lightBodyStart, wxString(previewBodyStart).BeforeLast('"') + DarkColoursStyle() + "\">", false);
    return header;
}

const char* DocumentFooter(int fontSize, const DocumentLook& look)
{
    return FontElementSize(fontSize, look) != 0 ? fontFooter : plainFooter;
}
} // namespace

PageColours ColoursOf(const DocumentLook& look)
{
    return look.kind == DocumentLook::kDark ? kDarkColours : kLightColours;
}

DocumentLook SavedDocumentLook(std::optional<FontProfileId> fittedFor, bool dark)
{
    if (!fittedFor)
        return DocumentLook::Light;
    return (dark ? DocumentLook::Dark : DocumentLook::Light).In(fittedFor);
}

wxArrayString BuildHtmlDocumentLines(const wxString& body, int fontSize, DocumentLook look)
{
    wxArrayString lines;
    lines.Add(DocumentHeader(fontSize, look));
    lines.Add(body);
    lines.Add(DocumentFooter(fontSize, look));
    return lines;
}

namespace {
// The code point at `p` (a surrogate pair read as one where wide characters are 16 bits);
// one that cannot be encoded comes back as U+FFFD. Advances `p` past what it read.
inline uint32_t NextCodePoint(const wxStringCharType*& p, const wxStringCharType* end)
{
    uint32_t c = static_cast<uint32_t>(*p++);
    if (sizeof(wxStringCharType) == 2 && c >= 0xD800 && c <= 0xDBFF && p != end &&
        static_cast<uint32_t>(*p) >= 0xDC00 && static_cast<uint32_t>(*p) <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(*p++) - 0xDC00);
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0xFFFD;
    return c;
}

inline size_t Utf8Length(uint32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

size_t Utf8Size(const wxStringCharType* begin, const wxStringCharType* end)
{
    size_t length = 0;
    if (sizeof(wxStringCharType) == 4) {
        // One code point per character: a count without branches, which the compiler
        // vectorises. Surrogates (3 bytes) and values past U+10FFFF (written as the 3-byte
        // U+FFFD) come out right with the last term.
        for (const wxStringCharType* p = begin; p != end; ++p) {
            const uint32_t c = static_cast<uint32_t>(*p);
            length += 1 + (c >= 0x80) + (c >= 0x800) + (c >= 0x10000) - (c > 0x10FFFF);
        }
        return length;
    }
    for (const wxStringCharType* p = begin; p != end;)
        length += Utf8Length(NextCodePoint(p, end));
    return length;
}
} // namespace

namespace {
// One character below U+0800 (the fill character and the combining marks), without an
// unpredictable branch between one and two bytes: always stores two bytes.
inline char* PutBelow800(uint32_t c, char* out)
{
    const bool two = c >= 0x80;
    out[0] = static_cast<char>(two ? 0xC0 | (c >> 6) : c);
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return out + 1 + two;
}

void AppendUtf8Sized(std::string& bytes, const wxStringCharType* begin, const wxStringCharType* end,
                     size_t encodedLength)
{
    // Encoded here rather than by the library's converter: straight into the output, and
    // a character that cannot be encoded (a lone surrogate, say) becomes U+FFFD instead of
    // emptying the whole text. The length is counted first, so the output is sized once.
    const size_t start = bytes.size();
    // One byte of room past the end (see EncodeUtf8).
    bytes.resize(start + encodedLength + 1);
    EncodeUtf8(begin, end, &bytes[start]);
    bytes.resize(start + encodedLength);
}
} // namespace

char* EncodeUtf8(const wxStringCharType* p, const wxStringCharType* end, char* out)
{
    while (p != end) {
        if (sizeof(wxStringCharType) == 4) {
            // Four characters at a time while all of them take at most two bytes.
            while (end - p >= 4 && (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) |
                                    static_cast<uint32_t>(p[2]) | static_cast<uint32_t>(p[3])) < 0x800) {
                out = PutBelow800(static_cast<uint32_t>(p[0]), out);
                out = PutBelow800(static_cast<uint32_t>(p[1]), out);
                out = PutBelow800(static_cast<uint32_t>(p[2]), out);
                out = PutBelow800(static_cast<uint32_t>(p[3]), out);
                p += 4;
            }
            if (p == end)
                break;
        }
        const uint32_t c = NextCodePoint(p, end);
        if (c < 0x800) {
            out = PutBelow800(c, out);
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void AppendUtf8(std::string& bytes, const wxString& text)
{
    AppendUtf8(bytes, text, 0);
}

void AppendUtf8(std::string& bytes, const wxString& text, size_t from)
{
    const wxStringCharType* const begin = text.wx_str() + std::min(from, text.length());
    const wxStringCharType* const end = text.wx_str() + text.length();
    AppendUtf8Sized(bytes, begin, end, Utf8Size(begin, end));
}

std::string HtmlDocumentStartUtf8(int fontSize, DocumentLook look)
{
    std::string bytes;
    AppendUtf8(bytes, DocumentHeader(fontSize, look));
    bytes.push_back('\n');
    return bytes;
}

std::string HtmlDocumentEndUtf8(int fontSize, DocumentLook look)
{
    return std::string("\n") + DocumentFooter(fontSize, look) + "\n";
}

std::string BuildHtmlDocumentUtf8(const wxString& body, int fontSize, DocumentLook look)
{
    const std::string start = HtmlDocumentStartUtf8(fontSize, look);
    const std::string end = HtmlDocumentEndUtf8(fontSize, look);
    const wxStringCharType* const bodyBegin = body.wx_str();
    const wxStringCharType* const bodyEnd = bodyBegin + body.length();
    std::string bytes;
    // Sized once for the whole document: a large body is then never copied to a larger buffer.
    const size_t bodyLength = Utf8Size(bodyBegin, bodyEnd);
    bytes.reserve(start.size() + bodyLength + end.size() + 1);
    bytes += start;
    AppendUtf8Sized(bytes, bodyBegin, bodyEnd, bodyLength);
    bytes += end;
    return bytes;
}

bool WriteHtmlDocumentFile(const wxString& path, const wxString& body, int fontSize, DocumentLook look)
{
    const std::string bytes = BuildHtmlDocumentUtf8(body, fontSize, look);
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    const bool written = bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size();
    const bool closed = file.Close();
    return written && closed;
}
