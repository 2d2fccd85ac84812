// The runtime directory search on real directory trees, and the plug-in directory built
// from "ProgramFiles".
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "app/runtime_directory.h"

namespace {

// A new, empty directory under the system's temporary directory, removed with all it holds.
class TempTree {
public:
    TempTree()
    {
        // CreateTempFileName makes a file with a unique name; it is removed so the same name can
        // become the directory.
        m_root = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/krevo-runtime-");
        wxRemoveFile(m_root);
        // On failure the root stays empty, which each test checks before building anything in it.
        if (!wxFileName::Mkdir(m_root))
            m_root.clear();
    }
    ~TempTree()
    {
        // An empty root means nothing was made, so nothing is removed.
        if (!m_root.empty())
            wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }
    // Copying is forbidden so that only one object removes the directory.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const wxString& Root() const { return m_root; }
    bool MakeDir(const wxString& relative) const
    {
        // wxPATH_MKDIR_FULL makes missing parents too, so one call builds "a/b/c".
        return wxFileName::Mkdir(m_root + "/" + relative, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    bool MakeFile(const wxString& relative) const
    {
        wxFFile file(m_root + "/" + relative, "w");
        // The file gets some bytes; only its being a regular file rather than a directory matters
        // to the cases.
        return file.IsOpened() && file.Write("not a directory");
    }

private:
    wxString m_root;
};

struct SearchCase {
    const char* title;
    std::vector<const char*> dirs;  // relative to the tree's root
    std::vector<const char*> files; // regular files, relative to the tree's root
    const char* name;               // the directory name searched for
    const char* expected;           // appended to the executable's directory + "/", or null for ""
};

// The executable is taken to be <root>/a/b/c/krevoimg.
const SearchCase kSearchCases[] = {
    {"beside", {"a/b/c/xulrunner"}, {}, "xulrunner", "xulrunner"},
    {"one level up", {"a/b/xulrunner"}, {}, "xulrunner", "../xulrunner"},
    {"two levels up", {"a/xulrunner"}, {}, "xulrunner", "../../xulrunner"},
    {"three levels up is too far", {"xulrunner"}, {}, "xulrunner", nullptr},
    {"beside wins over one up", {"a/b/c/xulrunner", "a/b/xulrunner"}, {}, "xulrunner", "xulrunner"},
    {"beside wins over two up", {"a/b/c/xulrunner", "a/xulrunner"}, {}, "xulrunner", "xulrunner"},
    {"one up wins over two up", {"a/b/xulrunner", "a/xulrunner"}, {}, "xulrunner", "../xulrunner"},
    {"a file beside is skipped", {"a/b/xulrunner"}, {"a/b/c/xulrunner"}, "xulrunner", "../xulrunner"},
    {"files at every level count for nothing",
     {},
     {"a/b/c/xulrunner", "a/b/xulrunner", "a/xulrunner"},
     "xulrunner",
     nullptr},
    {"none", {"a/b/c/other", "a/b/c/xulrunner2"}, {}, "xulrunner", nullptr},
    {"the name is matched exactly", {"a/b/c/XulRunner", "a/b/c/xul"}, {}, "xulrunner", nullptr},
    {"another name is searched the same way", {"a/b/engine", "a/b/c/xulrunner"}, {}, "engine", "../engine"},
};

TEST(FindRuntimeDirectoryFromTest, CandidatesOnARealTree)
{
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(c.title);
        // A fresh tree for each case, so directories from one case cannot be found in the next.
        TempTree tree;
        ASSERT_FALSE(tree.Root().empty());
        // The executable's own directory always exists, so only the candidate directories differ
        // between cases.
        ASSERT_TRUE(tree.MakeDir("a/b/c"));
        for (const char* dir : c.dirs)
            ASSERT_TRUE(tree.MakeDir(dir)) << dir;
        for (const char* file : c.files)
            ASSERT_TRUE(tree.MakeFile(file)) << file;

        const wxString base = tree.Root() + "/a/b/c/";
        // The executable itself is never created; the cases pass with its path alone.
        const wxString found = FindRuntimeDirectoryFrom(base + "krevoimg", c.name, '/');
        // The path comes back exactly as built: ".." left in place.
        EXPECT_EQ(found, c.expected ? base + c.expected : wxString());
    }
}

TEST(BuildPluginDirectoryFromTest, OneBackslashBeforeThePluginPath)
{
    // Each ProgramFiles value comes with the path expected. A backslash is added only when the
    // value does not already end in one, so a value with and without a trailing backslash gives
    // the same path.
    const struct {
        const char* programFiles;
        const char* expected;
    } cases[] = {
        {"C:\\Program Files\\", "C:\\Program Files\\Mozilla Firefox\\plugins"},
        {"C:\\Program Files", "C:\\Program Files\\Mozilla Firefox\\plugins"},
        {"", "\\Mozilla Firefox\\plugins"},
        {"\\", "\\Mozilla Firefox\\plugins"},
        // Only one trailing backslash is looked at; a slash is no backslash.
        {"D:\\Apps\\\\", "D:\\Apps\\\\Mozilla Firefox\\plugins"},
        {"/opt/programs/", "/opt/programs/\\Mozilla Firefox\\plugins"},
        {"/opt/programs", "/opt/programs\\Mozilla Firefox\\plugins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programFiles);
        EXPECT_EQ(BuildPluginDirectoryFrom(c.programFiles), c.expected);
    }
}

// Sets or removes an environment variable for the life of the object, then restores it.
class EnvironmentOverride {
public:
    explicit EnvironmentOverride(const wxString& name) : m_name(name)
    {
        // Remembers whether the variable existed, so the destructor can tell a variable set to an
        // empty value from one not set at all.
        m_wasSet = wxGetEnv(name, &m_old);
    }
    ~EnvironmentOverride()
    {
        if (m_wasSet)
            wxSetEnv(m_name, m_old);
        else
            wxUnsetEnv(m_name);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    wxString m_name;
    wxString m_old;
    bool m_wasSet = false;
};

TEST(BuildPluginDirectoryTest, ReadsProgramFilesFromTheEnvironment)
{
    // The process's ProgramFiles comes back when the guard is destroyed, whatever the test leaves.
    EnvironmentOverride guard("ProgramFiles");

    ASSERT_TRUE(wxSetEnv("ProgramFiles", "E:\\Apps\\"));
    EXPECT_EQ(BuildPluginDirectory(), "E:\\Apps\\Mozilla Firefox\\plugins");

    ASSERT_TRUE(wxSetEnv("ProgramFiles", "E:\\Other Apps"));
    EXPECT_EQ(BuildPluginDirectory(), "E:\\Other Apps\\Mozilla Firefox\\plugins");

    // Unset and empty give the same result: nothing before the first backslash.
    ASSERT_TRUE(wxUnsetEnv("ProgramFiles"));
    EXPECT_EQ(BuildPluginDirectory(), "\\Mozilla Firefox\\plugins");

    ASSERT_TRUE(wxSetEnv("ProgramFiles", ""));
    EXPECT_EQ(BuildPluginDirectory(), "\\Mozilla Firefox\\plugins");
}

// The search without arguments starts from this test program's own path.
TEST(FindRuntimeDirectoryTest, SearchesFromTheRunningExecutable)
{
    // The executable's directory without a trailing separator, so the expected paths add "/"
    // themselves.
    const wxString exeDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    ASSERT_FALSE(exeDir.empty());
    // The process id in the name keeps it from matching a directory already beside the executable
    // or made by another run at the same time.
    const wxString name = wxString::Format("krevo-runtime-probe-%ld", static_cast<long>(getpid()));

    // Searched before anything is made, so an empty result means no such directory anywhere the
    // search looks.
    EXPECT_EQ(FindRuntimeDirectory(name), "");

    const wxString beside = exeDir + "/" + name;
    ASSERT_TRUE(wxFileName::Mkdir(beside));
    const wxString foundBeside = FindRuntimeDirectory(name);
    // Removed before the check, so that a failing expectation cannot leave it behind to win over
    // the directory one level up.
    wxFileName::Rmdir(beside);
    EXPECT_EQ(foundBeside, beside);

    // The expected path keeps ".." just as it is built here.
    const wxString up = exeDir + "/../" + name;
    ASSERT_TRUE(wxFileName::Mkdir(up));
    const wxString foundUp = FindRuntimeDirectory(name);
    wxFileName::Rmdir(up);
    EXPECT_EQ(foundUp, up);
}

} // namespace
