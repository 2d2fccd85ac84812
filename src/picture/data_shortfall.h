// How much of a picture's pixel data a file lacks when it ends before that data does, as a
// decoder finds it (picture_messages.h words the warning).
#pragma once

#include <cstdint>

struct DataShortfall {
    // The file ends before the end of the picture's data.
    bool cutShort = false;
    // The units of the data (rows, say) the picture needs and those the file holds; both 0
    // when the part missing cannot be told.
    uint64_t needed = 0;
    uint64_t present = 0;
};
