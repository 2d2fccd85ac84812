/*
 * Builds the described forms of a page and of copied text. DescriptionLine flattens the
 * description to one trimmed line. The page functions wrap the body in a labelled container and
 * escape the line with Escaped. The div that DescribedPageStart opens is closed only by
 * DescribedPageEnd, so both take the same description. Each returns its input unchanged when the
 * line is empty or its tag is not found.
 */
#include "output/art_description.h"

namespace {

// Text for an XHTML page, in an attribute or an element: the markup characters as
// references.
std::string Escaped(std::string_view text)
{
    // Escaping only lengthens the text, so reserving the input's size covers text with no markup
    // characters in one allocation.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string DescriptionLine(std::string_view description)
{
    std::string line;
    line.reserve(description.size());
    for (const char c : description)
        line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    // An empty or all-space line gives an empty string, which every function below takes as no
    // description.
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    // For "  a b " the first non-space is at 2 and the last at 4, so the length is 4 - 2 + 1 = 3,
    // giving "a b".
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string DescribedPageStart(std::string_view start, std::string_view description)
{
    const std::string line = DescriptionLine(description);
    const size_t body = start.find("<body");
    // tagEnd stays npos when there is no "<body", so the one check below covers both a missing tag
    // and an unclosed one.
    const size_t tagEnd = body == std::string_view::npos ? body : start.find('>', body);
    if (line.empty() || tagEnd == std::string_view::npos)
        return std::string(start);
    // Copies up to and including the '>' of the body tag, so the div becomes the body's first
    // child.
    std::string described(start.substr(0, tagEnd + 1));
    described += "<div role=\"img\" aria-label=\"" + Escaped(line) + "\">";
    described += start.substr(tagEnd + 1);
    return described;
}

std::string DescribedPageEnd(std::string_view end, std::string_view description)
{
    const std::string line = DescriptionLine(description);
    const size_t bodyEnd = end.find("</body>");
    if (line.empty() || bodyEnd == std::string_view::npos)
        return std::string(end);
    std::string described(end.substr(0, bodyEnd));
    // In the page's ordinary type: the body's may be a few pixels high.
    described += "</div><p style=\"font-size:medium;line-height:normal;\">" + Escaped(line) + "</p>";
    described += end.substr(bodyEnd);
    return described;
}

std::string TextWithDescription(std::string text, std::string_view description)
{
    const std::string line = DescriptionLine(description);
    if (line.empty())
        return text;
    // A line break is added only to non-empty text that lacks one, so empty text gives just the
    // description line.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text + "Image description: " + line + "\n";
}
