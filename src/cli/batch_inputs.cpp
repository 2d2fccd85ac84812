/*
 * Turns a batch's arguments and an optional NUL-separated list into an ordered list of entries,
 * each a path to convert or a path with a one-line problem. Arguments come first, with patterns
 * expanded through glob, then the names from the list file or standard input. Only a list that
 * cannot be read stops the whole batch; bad entries are passed on to be reported one picture at a
 * time.
 */
#include "cli/batch_inputs.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <iterator>

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/shown_name.h"

namespace {

std::string Quoted(const std::string& name)
{
    return "'" + ShownName(name) + "'";
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsPattern(const std::string& argument)
{
    return argument.find_first_of("*?[") != std::string::npos;
}

// The files `pattern` matches, sorted, or one entry naming the problem.
std::vector<BatchPicture> Expand(const std::string& pattern)
{
    glob_t found {};
    // With no flags, glob returns its matches sorted; each match becomes an entry with no problem.
    const int status = ::glob(pattern.c_str(), 0, nullptr, &found);
    std::vector<BatchPicture> pictures;
    if (status == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i)
            pictures.push_back({found.gl_pathv[i], std::string()});
    } else if (status == GLOB_NOMATCH) {
        pictures.push_back({pattern, "no file matches " + Quoted(pattern)});
    } else {
        // Any other failing status, such as running out of memory, becomes one problem entry; only
        // GLOB_ABORTED gets a cause.
        pictures.push_back({pattern, "cannot list the files " + Quoted(pattern) + " matches" +
                                         (status == GLOB_ABORTED ? std::string(": a folder cannot be read") : "")});
    }
    ::globfree(&found);
    return pictures;
}

void AddArgument(const std::string& argument, std::vector<BatchPicture>& pictures)
{
    if (argument == "-") {
        pictures.push_back({argument, "standard input cannot be one of several pictures; name a file"});
        return;
    }
    // An existing file whose name holds a pattern character, such as "a[1].png", is taken
    // literally, and so is any name with none of *, ? or [, even when missing, so its failure
    // shows up in the conversion.
    if (Exists(argument) || !IsPattern(argument)) {
        pictures.push_back({argument, std::string()});
        return;
    }
    for (BatchPicture& picture : Expand(argument))
        pictures.push_back(std::move(picture));
}

// The names in `bytes`: NUL ends each, and the last needs none.
void AddListed(const std::string& bytes, std::vector<BatchPicture>& pictures)
{
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        // A leading NUL or two NULs in a row give an empty name, kept as a problem; a trailing NUL
        // adds nothing, because start then equals the size. For example, "a\0\0b\0" gives a, one
        // problem entry and b.
        if (end == start)
            pictures.push_back({std::string(), "the --files0-from list holds an empty name"});
        else
            pictures.push_back({bytes.substr(start, end - start), std::string()});
        start = end + 1;
    }
}

// The whole file at `path`; false, with `error` set, when it cannot be read.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[65536];
    ssize_t count = fd < 0 ? -1 : 0;
    // The loop stops at end of file, where count is 0; an interrupted read is retried, and any
    // other error breaks out with count at -1.
    while (fd >= 0 && (count = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (count > 0)
            bytes.append(buffer, static_cast<size_t>(count));
        else if (errno != EINTR)
            break;
    }
    const int readError = errno;
    if (fd >= 0)
        ::close(fd);
    if (count >= 0)
        return true;
    error = "--files0-from: cannot read " + Quoted(path) + ": " + std::strerror(readError);
    return false;
}

} // namespace

BatchInputs ReadBatchInputs(const std::vector<std::string>& arguments, const std::string& filesFrom,
                            std::istream& standardInput)
{
    BatchInputs inputs;
    for (const std::string& argument : arguments)
        AddArgument(argument, inputs.pictures);
    if (filesFrom.empty())
        return inputs;

    std::string bytes;
    if (filesFrom == "-") {
        bytes.assign(std::istreambuf_iterator<char>(standardInput), std::istreambuf_iterator<char>());
    } else if (!ReadFile(filesFrom, bytes, inputs.error)) {
        return inputs;
    }
    AddListed(bytes, inputs.pictures);
    return inputs;
}
