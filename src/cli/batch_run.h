// Converting many pictures in one run: each into a file of its own in one folder, several
// pictures at once on a fixed number of workers (so that memory stays bounded however
// many pictures are named), each picture by the one-picture run. A picture that fails is
// reported and the others go on.
#pragma once

#include "cli/cli_streams.h"
#include "cli/command_line.h"

// The one-picture run the batch calls for each picture, with the picture's own options
// and streams. Returns a CliExitCode.
using PictureRun = int (*)(const CliOptions& options, CliStreams& io);

// Several pictures, a --files0-from list, or a folder to write to.
bool IsBatch(const CliOptions& options);

// Converts the pictures the options name into the folder they name (made when missing;
// a file of the same name there is replaced). Returns kExitSuccess when every picture was
// written, kExitUsage when the command line asks for no folder, kExitLineTooLong when the
// only failures are lines longer than the split maximum, else kExitInputOutput.
int RunBatch(const CliOptions& options, CliStreams& io, PictureRun runPicture);
