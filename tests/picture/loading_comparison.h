// Comparing the two ways a picture is read: LoadPictureFromMemory (the library's handler
// decodes it whole) and ArrivingPicture (a row decoder may fill it while it is used).
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "picture/picture_loading.h"

std::string Utf8(const wxString& s);

// The source tree: the first folder holding fuzz/corpus above $KREVO_TEST_DATA or this file.
std::filesystem::path SourceRoot();

std::string ReadWholeFile(const std::filesystem::path& path);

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
