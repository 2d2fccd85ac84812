// The one way in for pictures: the window, the command line and the fuzz target all open
// pictures here. The bytes come from a file, standard input or memory, at most
// kMaxPictureFileBytes of them, and bytes of no picture format are refused after the first
// 64 KiB; the picture is then checked and sized from its header before it is decoded
// (picture_loading.h), and comes back either as an ArrivingPicture, whose rows a JPEG
// decoder may still be filling in, or as one sentence naming the file and the problem.
// Both front ends thus convert the same pixels for the same file.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include <wx/image.h>

#include "picture/arriving_picture.h"

// Which files may be opened by path. The command line reads pipes and devices too
// (process substitution, /dev/stdin); the window opens regular files only, as a picked
// FIFO would never end.
enum class PictureFileKinds { Any, RegularOnly };

// A picture opened for conversion: `picture` when the bytes were read and the picture passed
// the checks (a JPEG may still be waiting to be decoded row by row), or else the problem
// in one sentence and its kind.
struct PictureOpening {
    std::unique_ptr<ArrivingPicture> picture;
    std::string error;
    PictureLoadStatus status = PictureLoadStatus::NotAPicture;
};

// Reads `path`, or `standardInput` when the path is "-", and opens the picture.
PictureOpening OpenPicture(const std::string& path, std::istream& standardInput,
                           const PictureLimits& limits = PictureLimits(),
                           PictureFileKinds kinds = PictureFileKinds::Any);

// Reads the file at `path` (also when it is "-") and opens the picture.
PictureOpening OpenPictureFile(const std::string& path, const PictureLimits& limits = PictureLimits(),
                               PictureFileKinds kinds = PictureFileKinds::Any);

// Opens the picture in `bytes` (a pasted picture, the fuzz target's input); `name` is what
// messages call it.
PictureOpening OpenPictureBytes(std::string bytes, const std::string& name,
                                const PictureLimits& limits = PictureLimits());

// Opens and decodes the whole picture at `path`, a regular file, in one call: the steps the
// window's reading thread takes (OpenPictureFile with RegularOnly, Decode, FinishOpening).
PictureLoadResult LoadPicture(const wxString& path, const PictureLimits& limits = PictureLimits());

// Decodes what is left of an opened picture on the calling thread and gives the final
// result (the picture, or the problem; its warning when data was missing).
PictureLoadResult FinishOpening(PictureOpening& opening);
