// Writing an output file so that its path never holds a half-written document: the bytes
// go to a new hidden file in the same folder, which is renamed over the path once they
// are all written. A failure, a Discard or the destructor removes the temporary file,
// and so does any signal that ends the process while it exists (all but SIGKILL), also
// when several threads each write a file at once.
//
// A path that names a device or a pipe (/dev/null, /dev/stdout, a FIFO) is written in
// place: such a file cannot be replaced, and must not be. A symbolic link to a file is
// followed, so the file it points at is replaced and the link kept.
#pragma once

#include <cstddef>
#include <string>

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Creates the temporary file beside `path`. False, with Error() set, when that fails
    // or the path is a directory.
    bool Open(const std::string& path);
    bool Write(const char* data, size_t size);
    // Puts the written bytes at the path. After a failure nothing is left but what the
    // path held before.
    bool Commit();
    // Removes the temporary file; the path keeps what it held before.
    void Discard();

    // "cannot write 'PATH': reason", naming the path given to Open.
    const std::string& Error() const { return m_error; }
    // Empty unless a temporary file exists.
    const std::string& TemporaryPath() const { return m_temporary; }

private:
    bool Fail(const std::string& reason);
    void CloseQuietly();
    void Untrack();

    std::string m_path;      // as given
    std::string m_target;    // the file replaced in the end (links followed)
    std::string m_temporary; // while it exists
    std::string m_error;
    int m_fd = -1;
    bool m_inPlace = false;
    int m_trackedSlot = -1; // >= 0: the signal handlers remove m_temporary
};
