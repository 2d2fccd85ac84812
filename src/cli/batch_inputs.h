// The pictures of a batch: the IMAGE arguments, each pattern that no shell expanded
// (quoted, or run without a shell) matched here, then the names a --files0-from list
// holds, taken as they are.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct BatchPicture {
    std::string path;    // a picture to convert, or the entry at fault
    std::string problem; // non-empty: the entry names no picture, and why (one line)
};

struct BatchInputs {
    std::vector<BatchPicture> pictures;
    std::string error; // non-empty: the --files0-from list could not be read
};

// An argument that names no existing file and holds a glob(3) pattern stands for the files
// it matches, sorted; one that matches nothing is an entry with its problem. "-" is not a
// picture here: standard input cannot be one of several. `filesFrom` ("-": `standardInput`)
// holds names ended or separated by NUL bytes, as "find -print0" writes them.
BatchInputs ReadBatchInputs(const std::vector<std::string>& arguments, const std::string& filesFrom,
                            std::istream& standardInput);
