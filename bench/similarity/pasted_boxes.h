// The boxes krevoimg-cli --target writes (each announced by a line "Box K of M:") and how
// the places they are pasted into count them: each place's real limits, in its own unit.
#pragma once

#include <string>
#include <vector>

struct PastedBoxes {
    std::vector<std::string> boxes; // the text of each box: its rows joined by newlines
    std::vector<std::string> rows;  // all rows in order: the art joined back
};

// Reads the converter's text output; text without box headings is one box.
PastedBoxes ReadPastedBoxes(const std::string& utf8);

enum class CountUnit {
    CodePoints,
    Utf16Units,
    Graphemes, // a base character with its combining marks is one
    Utf8Bytes,
    // Mastodon's web composer (the stringz package, 2.1.0): a base character with up to two
    // marks counts 1, and every further three marks or fewer 1 more (o with 0, 1, 2, 3, 4, 8
    // or 16 marks counts 1, 1, 1, 2, 2, 3, 6); a newline counts 1.
    MastodonComposer,
};

struct PlaceLimit {
    CountUnit unit;
    long maximum;
};

// What the place behind a --target name really takes (empty for an unknown name).
std::vector<PlaceLimit> PlaceLimits(const std::string& target);

long CountText(const std::string& utf8, CountUnit unit);
const char* UnitName(CountUnit unit);

// The most combining marks on one base character.
int MostMarksOnABase(const std::string& utf8);
