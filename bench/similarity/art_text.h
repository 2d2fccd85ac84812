// The converter's text output read as lines of base characters and combining marks.
#pragma once

#include <string>
#include <vector>

struct ArtText {
    std::vector<std::string> lines; // UTF-8, without line ends
    size_t characters = 0;          // code points, marks included, line ends not
    size_t baseCharacters = 0;      // code points that are not combining marks
    size_t widestLine = 0;          // most base characters on one line
};

// Splits at '\n' (a final line end does not start another line) and counts.
ArtText ReadArtText(const std::string& utf8);

// The rows of the art in an XHTML document krevoimg-cli writes (the body between the
// heading line and the closing line, rows ended by "<br/>"), entities decoded.
std::vector<std::string> DocumentRows(const std::string& document);
