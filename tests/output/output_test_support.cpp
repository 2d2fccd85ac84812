/*
 * Shared helpers for the output tests: the expected document header text, a temporary directory
 * that TMPDIR points at while it lives, whole-file reading, and registering fonts with fontconfig.
 * ScopedTempDir saves TMPDIR on construction, and its destructor restores it before deleting the
 * directory recursively.
 */
#include "output/output_test_support.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace krevo_test {

const char kDocumentHeader[] =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">)"
    R"(<html xmlns="http://www.w3.org/1999/xhtml">)"
    R"(<head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"/> </head>)"
    R"(  <body style="font-family:Verdana;font-size:6px;">)";

ScopedTempDir::ScopedTempDir()
{
    // Remembers whether TMPDIR was set at all, so the destructor can unset it rather than set it
    // empty.
    m_hadTmpDir = wxGetEnv("TMPDIR", &m_oldTmpDir);
    std::string pattern = "/tmp/krevo-output-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp fills in the XXXXXX in place; on failure m_path stays empty and TMPDIR is left
    // unchanged.
    if (mkdtemp(buffer.data()))
        m_path = wxString::FromUTF8(buffer.data());
    if (!m_path.empty())
        wxSetEnv("TMPDIR", m_path);
}

ScopedTempDir::~ScopedTempDir()
{
    if (m_hadTmpDir)
        wxSetEnv("TMPDIR", m_oldTmpDir);
    else
        wxUnsetEnv("TMPDIR");
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxArrayString ScopedTempDir::Entries(const wxString& pattern, int flags) const
{
    wxArrayString names;
    wxDir dir(m_path);
    if (!dir.IsOpened())
        return names;
    wxString name;
    // wxDIR_HIDDEN is always added, so hidden files are counted even when the caller's flags omit
    // it.
    for (bool more = dir.GetFirst(&name, pattern, flags | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.Add(name);
    names.Sort();
    return names;
}

std::string ReadFileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return std::string();
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    // A short read gives an empty string, so an unreadable file and an empty file look the same.
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size())
        return std::string();
    return bytes;
}

bool AddPlaceFonts()
{
    const char* build = std::getenv("KREVO_BUILD_DIR");
    // Falls back to the current directory when KREVO_BUILD_DIR is unset.
    const std::string dir = std::string(build ? build : ".") + "/fonts/fonts";
    return FcConfigAppFontAddDir(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(dir.c_str())) == FcTrue;
}

} // namespace krevo_test
