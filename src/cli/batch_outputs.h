// Where a batch writes: the folder, and the name of each picture's file in it.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

// The folder --output-dir names, or -o when it ends with '/' or names an existing folder;
// empty when the options name none.
std::string BatchFolder(const CliOptions& options);

// The extension, without its dot, of the files a batch writes in the options' format:
// --format's, text for --box, else the document's.
std::string BatchExtension(const CliOptions& options);

// The file names for `pictures`, in order: each picture's file name without its extension
// (".tar" stays in "a.tar.gz"), then "-2", "-3"... when an earlier picture of the batch
// has that name, and ".`extension`".
std::vector<std::string> BatchFileNames(const std::vector<std::string>& pictures, const std::string& extension);
