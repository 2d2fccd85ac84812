// The settings file on the disk, read and written so that it can do no harm: at most
// kMostSettingsBytes are read (a larger file is left as it is and never written over); a
// pipe, a device or anything else that is not a regular file is neither opened nor
// replaced; a symbolic link is written through, so the link stays and the file it points
// at gets the settings; a new file replaces the old one only once it is written whole.
// What goes wrong is told once a session: a file not read at the start, or else the first
// save that fails.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/string.h>

class wxFileConfig;

// The largest settings file read: the window writes a few kilobytes.
constexpr uint64_t kMostSettingsBytes = 1 << 20;

class SettingsStore {
public:
    // Reads the settings file at `path`; its settings are empty when there is none or it
    // is not read.
    explicit SettingsStore(const wxString& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    wxFileConfig& Config() { return *m_config; }

    // Writes the settings to the file, making its folder first. False when they could not
    // be written, or when the file found at the start is one not to be written over.
    bool Save();

    // What the user is to be told of the file, once: empty when all went well or it was
    // told already.
    wxString TakeReport();

private:
    void Report(const wxString& message);

    wxString m_path;
    std::unique_ptr<wxFileConfig> m_config;
    bool m_mayWrite = true;
    wxString m_report;
    bool m_reported = false;
};
