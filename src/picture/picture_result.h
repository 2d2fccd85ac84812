// What reading a picture gives: the picture, or the kind of problem and one sentence
// naming the file and the problem (picture_messages.h words them).
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include "picture/picture_format.h"

enum class PictureLoadStatus {
    Ok,
    NotFound,    // no file or folder of that name
    NotAFile,    // a folder, device or pipe
    Unreadable,  // exists but cannot be opened or read
    NotAPicture, // empty, unknown or refused format, damaged header, failed decoding
    TooLarge,    // over the limits (pixels, side, JPEG scans, drawing) or out of memory
    Stopped,     // the reading's stop was set (reading_stop.h) before it ended
};

struct PictureLoadResult {
    PictureLoadStatus status = PictureLoadStatus::NotAPicture;
    // The picture; IsOk() exactly when status is Ok.
    wxImage image;
    // Empty when status is Ok; otherwise one sentence naming the file and the problem.
    wxString message;
    // What the bytes were found to be (Unknown when the file could not be read).
    PictureFormat format = PictureFormat::Unknown;
    // A picture that loaded with something missing (its data cut short): one sentence
    // saying how much; empty otherwise.
    wxString warning;

    bool IsOk() const { return status == PictureLoadStatus::Ok; }
};
