#include "ui/settings_store.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "output/replacing_file.h"

namespace {

// What was found at the settings path when the window started.
enum class Found { Nothing, Read, TooLarge, NotRegular, Unreadable };

struct FoundFile {
    Found found = Found::Nothing;
    std::string bytes;  // Read: all of them
    uint64_t size = 0;  // TooLarge: the file's size
    int error = 0;      // Unreadable: errno
};

FoundFile Unreadable(int error)
{
    FoundFile file;
    file.found = Found::Unreadable;
    file.error = error;
    return file;
}

FoundFile Kind(Found found, uint64_t size = 0)
{
    FoundFile file;
    file.found = found;
    file.size = size;
    return file;
}

// The settings file's bytes. Only a regular file is opened, and without waiting (a pipe
// put there after the look would otherwise block the start until something writes to
// it); at most kMostSettingsBytes are read, also from a file that grows while it is read.
FoundFile ReadSettingsBytes(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // No file, a link to none, or a file where a folder of the path should be: the
        // save says what it finds.
        if (errno == ENOENT || errno == ENOTDIR)
            return Kind(Found::Nothing);
        return Unreadable(errno);
    }
    if (!S_ISREG(info.st_mode))
        return Kind(Found::NotRegular);
    if (static_cast<uint64_t>(info.st_size) > kMostSettingsBytes)
        return Kind(Found::TooLarge, static_cast<uint64_t>(info.st_size));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Kind(Found::Nothing) : Unreadable(errno);
    FoundFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Kind(Found::NotRegular);
    }
    file.found = Found::Read;
    std::vector<char> buffer(kMostSettingsBytes + 1);
    size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Unreadable(error);
        }
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    if (filled > kMostSettingsBytes)
        return Kind(Found::TooLarge, filled);
    file.bytes.assign(buffer.data(), filled);
    return file;
}

// The file that writing `path` is to replace: the end of its chain of symbolic links (which
// may not exist yet), or `path` itself when it is no link. Empty for a loop of links.
std::string WrittenPath(std::filesystem::path path)
{
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path.string();
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return path.string();
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::string();
}

wxString Quoted(const wxString& path)
{
    return "\"" + path + "\"";
}

// Megabytes of 2^20 bytes, rounded up to a tenth: a file just over the limit does not read
// as the limit itself.
wxString Megabytes(uint64_t bytes)
{
    const uint64_t tenths = (bytes * 10 + (uint64_t{1} << 20) - 1) >> 20;
    return wxString::Format("%llu.%llu", static_cast<unsigned long long>(tenths / 10),
                            static_cast<unsigned long long>(tenths % 10));
}

} // namespace

SettingsStore::SettingsStore(const wxString& path) : m_path(path)
{
    const FoundFile file = ReadSettingsBytes(std::string(path.fn_str().data()));
    // A damaged file gives what can be read of it; the user is not asked about the lines
    // of a file the program writes itself.
    wxLogNull quiet;
    wxMemoryInputStream in(file.bytes.data(), file.bytes.size());
    m_config = std::make_unique<wxFileConfig>(in);
    // Folder names are kept as they are, "$" and all.
    m_config->SetExpandEnvVars(false);

    const wxString kept = _("It was not read and is left as it is: the settings of this session will not be saved.");
    switch (file.found) {
    case Found::Nothing:
    case Found::Read:
        return;
    case Found::TooLarge:
        Report(wxString::Format(_("The settings file %s is %s MB, more than a settings file can be (%llu MB)."),
                                Quoted(path), Megabytes(file.size),
                                static_cast<unsigned long long>(kMostSettingsBytes >> 20)) +
               " " + kept);
        break;
    case Found::NotRegular:
        Report(wxString::Format(_("The settings file %s is not a regular file (it is a folder, a pipe or a device)."),
                                Quoted(path)) +
               " " + kept);
        break;
    case Found::Unreadable:
        Report(wxString::Format(_("The settings file %s cannot be read: %s."), Quoted(path),
                                wxString(std::strerror(file.error))) +
               " " + kept);
        break;
    }
    m_mayWrite = false;
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::Save()
{
    if (!m_mayWrite)
        return false;
    const auto failed = [this](const wxString& why) {
        Report(wxString::Format(_("The settings could not be saved: %s. They will not be remembered at the next "
                                  "start."),
                                why));
        return false;
    };
    const std::filesystem::path path(std::string(m_path.fn_str().data()));
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return failed(wxString::Format(_("the folder %s cannot be made (%s)"),
                                       Quoted(wxString(path.parent_path().string())), wxString(error.message())));
    const std::string target = WrittenPath(path);
    if (target.empty())
        return failed(wxString::Format(_("%s is a loop of symbolic links"), Quoted(m_path)));
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return failed(wxString::Format(_("%s is not a regular file"), Quoted(wxString(target))));

    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        if (!m_config->Save(out, wxConvUTF8))
            return failed(_("they could not be written out"));
    }
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    ReplacingFile file;
    if (!file.Open(target) || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
        return failed(wxString::FromUTF8(file.Error()));
    return true;
}

void SettingsStore::Report(const wxString& message)
{
    if (!m_reported && m_report.empty())
        m_report = message;
}

wxString SettingsStore::TakeReport()
{
    if (m_reported)
        return wxString();
    if (!m_report.empty())
        m_reported = true;
    return std::exchange(m_report, wxString());
}
