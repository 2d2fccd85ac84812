// Comparing the two ways a picture is read: LoadPictureFromMemory (the library's handler
// decodes it whole) and ArrivingPicture (a row decoder may fill it while it is used).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture/picture_loading.h"

std::string Utf8(const wxString& s);
// True when `message` holds `part` (UTF-8).
bool MessageHas(const wxString& message, const std::string& part);
// The bytes of `text`, and of the file at `path`.
std::vector<unsigned char> BytesOf(const std::string& text);
std::vector<unsigned char> FileBytes(const std::string& path);

// The source tree: the first folder holding fuzz/corpus above $KREVO_TEST_DATA or this file.
std::filesystem::path SourceRoot();

std::string ReadWholeFile(const std::filesystem::path& path);

// The path of the test picture `name` (in tests/picture/data/pictures).
std::string TestPicturePath(const std::string& name);

// `got` has the status, message, warning, format, pixels and alpha of `want`; a difference
// in the pixels is told by the rows, columns and channels where it lies.
::testing::AssertionResult SameResult(const PictureLoadResult& got, const PictureLoadResult& want);

struct BothWays {
    PictureLoadResult reference; // LoadPictureFromMemory
    PictureLoadResult arrived;   // ArrivingPicture, decoded and finished
    bool rowDecoded = false;     // Feed() was not null once opened
};

// Loads `bytes` with the library's handler and as an arriving picture; checks on the way
// that a picture taken by a row decoder is sized, with every row still to come, when opened.
BothWays LoadBothWays(const std::string& bytes, const wxString& name);

// A picture file of the source tree: the fuzz target's seeds (without their settings
// bytes) and the test pictures, those whose extension is one of `extensions` (lower case).
struct SourceTreePicture {
    std::string name;
    std::string bytes;
};
std::vector<SourceTreePicture> SourceTreePictures(const std::vector<std::string>& extensions);

// Opens `bytes` (a picture that a row decoder takes, `height` rows high) as an arriving
// picture and, while another thread decodes it, checks each newly announced row against the
// handler's right away and every 32 rows all rows announced so far; then the final result.
void ExpectAnnouncedRowsFinal(const std::string& bytes, const wxString& name, int height);

// Opens `damaged` (a picture whose decoding fails only after its last row) as an arriving
// picture and decodes it: a reader waiting for every row is woken and told of the failure,
// and the final result is the handler's failure.
void ExpectLateFailureWakesReaders(const std::string& damaged, const wxString& name);

// The percentage of a warning "... N% of its pixel data ...", or -1.
int WarnedPercent(const wxString& warning);
