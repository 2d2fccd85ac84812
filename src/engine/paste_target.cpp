/*
 * Measures text in the units a paste target counts and groups a body of "<br/>"-ended lines into
 * boxes within that target's limits. FindPasteTarget looks a target up in kPasteTargets by name.
 * GroupIntoBoxes splits the body into lines, measures each with up to two limits and opens a new
 * box whenever joining a line would break a limit. BoxedBody writes the boxes back out with "Box i
 * of n:" headers. ArrangeForTarget chains the two and rewrites the body only for a target with
 * limits.
 */
#include "engine/paste_target.h"

namespace {

const wxString kLineBreak = wxT("<br/>");

bool IsCombiningMark(wxUniChar c)
{
    // Only the basic combining diacritical block is treated as joining the previous character when
    // counting graphemes.
    return c.GetValue() >= 0x300 && c.GetValue() <= 0x36F;
}

// The marks a composer's character pattern lets follow a character: the combining
// diacritical marks with their extended and supplementary blocks, the half marks and the
// combining marks for symbols.
bool IsComposerMark(wxUniChar::value_type c)
{
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

long ComposerLength(const wxString& text)
{
    long length = 0;
    // Starting at 2 makes a mark at the very start count as a character. Each character takes up
    // to two marks after it, so "e" followed by three marks counts 2.
    int marksTaken = 2; // marks the current character may still take
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (IsComposerMark((*it).GetValue()) && marksTaken < 2) {
            ++marksTaken;
            continue;
        }
        ++length;
        marksTaken = 0;
    }
    return length;
}

// The length of `text` in each unit of `target`, added to `lengths`.
void AddLengths(const wxString& text, const PasteTarget& target, long (&lengths)[2])
{
    // The lengths arrays hold two entries, so limitCount must not exceed two.
    for (int i = 0; i < target.limitCount; ++i)
        lengths[i] += MeasureText(text, target.limits[i].unit);
}

bool Fits(const long (&lengths)[2], const PasteTarget& target)
{
    for (int i = 0; i < target.limitCount; ++i) {
        if (lengths[i] > target.limits[i].maximum)
            return false;
    }
    return true;
}

} // namespace

const PasteTarget* FindPasteTarget(const std::string& name)
{
    for (const PasteTarget& target : kPasteTargets) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

PasteTarget CustomPasteTarget(long characters)
{
    return {"custom", "Custom", {{TextUnit::Characters, characters}}, 1, false};
}

long MeasureText(const wxString& text, TextUnit unit)
{
    if (unit == TextUnit::ComposerCharacters)
        return ComposerLength(text);
    long length = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar::value_type c = (*it).GetValue();
        switch (unit) {
        case TextUnit::Characters:
            length += 1;
            break;
        case TextUnit::Utf16Units:
            // Code points above the Basic Multilingual Plane take a surrogate pair.
            length += c >= 0x10000 ? 2 : 1;
            break;
        case TextUnit::Graphemes:
            length += IsCombiningMark(*it) && it != text.begin() ? 0 : 1;
            break;
        case TextUnit::Utf8Bytes:
            // Bytes follow the UTF-8 code point ranges: for example, U+00E9 takes 2 and U+1F600
            // takes 4.
            length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
            break;
        case TextUnit::ComposerCharacters:
            break;
        }
    }
    return length;
}

wxString PasteBoxes::BoxText(size_t index) const
{
    wxString text;
    // starts ends with a sentinel equal to the line count (pushed in GroupIntoBoxes), so
    // starts[index + 1] exists for every index below Count().
    for (size_t line = starts[index]; line < starts[index + 1]; ++line) {
        if (line > starts[index])
            text += wxT('\n');
        text += lines[line];
    }
    return text;
}

PasteBoxes GroupIntoBoxes(const wxString& body, const PasteTarget& target)
{
    PasteBoxes boxes;
    size_t start = 0;
    // Text after the last "<br/>" forms no line and is dropped.
    for (size_t end = body.find(kLineBreak); end != wxString::npos; end = body.find(kLineBreak, start)) {
        boxes.lines.push_back(body.substr(start, end - start));
        start = end + kLineBreak.length();
    }
    long box[2] = {0, 0};
    for (size_t i = 0; i < boxes.lines.size(); ++i) {
        long line[2] = {0, 0};
        AddLengths(boxes.lines[i], target, line);
        if (!Fits(line, target) && boxes.overLongLine < 0)
            boxes.overLongLine = static_cast<long>(i);
        // The newline before the line counts too.
        long joined[2] = {box[0] + 1 + line[0], box[1] + 1 + line[1]};
        // With a 10-character limit, "abcd" then "efgh" join as 4+1+4 = 9 and share a box, while a
        // further "ij" would make 12 and opens a new box. The !Fits(box) test also keeps an
        // over-long line alone: the line after it always starts a new box.
        if (boxes.starts.empty() || target.oneLinePerBox || !Fits(joined, target) || !Fits(box, target)) {
            boxes.starts.push_back(i);
            box[0] = line[0];
            box[1] = line[1];
        } else {
            box[0] = joined[0];
            box[1] = joined[1];
        }
    }
    // Boxes at the end that hold only empty lines go (the first box stays, even empty).
    while (boxes.starts.size() > 1) {
        const size_t last = boxes.starts.back();
        bool empty = true;
        // A box counts as empty only if every one of its lines, up to the end, is an empty string.
        for (size_t i = last; i < boxes.lines.size() && empty; ++i)
            empty = boxes.lines[i].empty();
        if (!empty)
            break;
        boxes.lines.resize(last);
        boxes.starts.pop_back();
    }
    boxes.starts.push_back(boxes.lines.size());
    return boxes;
}

wxString BoxedBody(const PasteBoxes& boxes)
{
    wxString body;
    const size_t count = boxes.Count();
    for (size_t b = 0; b < count; ++b) {
        // A single box gets no header, so its body reads like the plain lines.
        if (count > 1)
            body += wxString::Format(wxT("Box %zu of %zu:"), b + 1, count) + kLineBreak;
        for (size_t line = boxes.starts[b]; line < boxes.starts[b + 1]; ++line)
            body += boxes.lines[line] + kLineBreak;
    }
    return body;
}

PasteBoxes ArrangeForTarget(wxString& body, const PasteTarget& target)
{
    PasteBoxes boxes = GroupIntoBoxes(body, target);
    // Without limits the body is left as it was, though the grouping is still returned.
    if (target.limitCount > 0)
        body = BoxedBody(boxes);
    return boxes;
}
