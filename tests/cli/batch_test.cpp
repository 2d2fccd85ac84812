// Many pictures in one run: one file per picture in a folder, with the bytes a run of each
// picture alone writes; a picture that fails is named and the others are written; names
// that meet get "-2"; pictures from patterns no shell expanded and from a NUL-separated
// list; several pictures with no folder to write to are refused.
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "cli/cli_run.h"
#include "cli/cli_test_support.h"
#include "output/replacing_file.h"

namespace {

using krevo_test::ExpectOneMessageLine;
using krevo_test::Lines;
using krevo_test::NamesIn;
using krevo_test::PathExists;
using krevo_test::ProcessResult;
using krevo_test::ProcessRun;
using krevo_test::ReadBytes;
using krevo_test::RunProcess;
using krevo_test::RunProgram;
using krevo_test::ScratchDir;
using krevo_test::WriteBytes;

void SavePicture(const std::string& path, int width, int height)
{
    ASSERT_TRUE(krevo_test::DrawTestPicture(width, height).SaveFile(path, wxBITMAP_TYPE_PNG));
}

// What a run of `picture` alone writes with `options` and "-o FILE".
std::string AloneBytes(const ScratchDir& dir, const std::string& picture, const std::string& name,
                       std::vector<std::string> options)
{
    const std::string output = dir / ("alone-" + name);
    options.insert(options.end(), {"-q", "-o", output, picture});
    EXPECT_EQ(RunProgram(options).exitCode, 0);
    return ReadBytes(output);
}

TEST(Batch, ABadPictureIsNamedAndTheOthersAreWrittenAsAlone)
{
    ScratchDir dir;
    SavePicture(dir / "one.png", 120, 90);
    SavePicture(dir / "two.png", 90, 120);
    WriteBytes(dir / "bad\xFF.png", "not a picture\n");
    const struct {
        std::vector<std::string> options;
        const char* extension;
    } cases[] = {{{}, ".html"},
                 {{"--format", "text"}, ".txt"},
                 {{"--format", "html", "--photo"}, ".html"},
                 {{"--format", "png"}, ".png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string folder = dir / "out";
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {dir / "one.png", dir / "bad\xFF.png", dir / "two.png", "-o", folder + "/"});
        const ProcessResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("'" + dir.Path() + "/bad\\xFF.png': "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("1 of 3 pictures failed"), std::string::npos) << r.err;
        // The folder was made; nothing else is in it (no temporary file, no file for the bad picture).
        const std::string one = std::string("one") + c.extension;
        const std::string two = std::string("two") + c.extension;
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{one, two}));
        EXPECT_EQ(ReadBytes(folder + "/" + one), AloneBytes(dir, dir / "one.png", one, c.options));
        EXPECT_EQ(ReadBytes(folder + "/" + two), AloneBytes(dir, dir / "two.png", two, c.options));
        std::filesystem::remove_all(folder);
    }
}

// One picture and a folder as output: an existing folder, or a new one named with a
// trailing slash; the file in it is what "-o FILE" writes.
TEST(Batch, OnePictureIntoAFolder)
{
    ScratchDir dir;
    SavePicture(dir / "one.png", 120, 90);
    ASSERT_EQ(::mkdir((dir / "there").c_str(), 0755), 0);
    for (const std::string& output : {dir / "there", dir / "new/"}) {
        SCOPED_TRACE(output);
        const ProcessResult r = RunProgram({"-q", dir / "one.png", "-o", output});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadBytes(output + (output.back() == '/' ? "" : "/") + "one.html"),
                  AloneBytes(dir, dir / "one.png", "one.html", {}));
    }
}

// A later picture of the same name gets "-2", "-3"; a name a picture of the batch has is
// passed over; a file the folder held before is replaced.
TEST(Batch, NamesThatMeetAreNumbered)
{
    ScratchDir dir;
    ASSERT_EQ(::mkdir((dir / "b").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    SavePicture(dir / "pic.png", 120, 90);
    SavePicture(dir / "b/pic.gif", 90, 120);
    SavePicture(dir / "pic-2.png", 100, 100);
    WriteBytes(dir / "out/pic.txt", "earlier\n");
    const ProcessResult r = RunProgram(
        {"-q", "--format", "text", dir / "pic.png", dir / "b/pic.gif", dir / "pic-2.png", "--output-dir", dir / "out"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"pic-2-2.txt", "pic-2.txt", "pic.txt"}));
    EXPECT_EQ(ReadBytes(dir / "out/pic.txt"), AloneBytes(dir, dir / "pic.png", "a.txt", {}));
    EXPECT_EQ(ReadBytes(dir / "out/pic-2.txt"), AloneBytes(dir, dir / "b/pic.gif", "b.txt", {}));
    EXPECT_EQ(ReadBytes(dir / "out/pic-2-2.txt"), AloneBytes(dir, dir / "pic-2.png", "c.txt", {}));
}

// Names from a list, separated by NUL bytes, with spaces and newlines in them; from a file
// or standard input; an empty name in the list is one failed entry.
TEST(Batch, FilesFromAListOfNulSeparatedNames)
{
    ScratchDir dir;
    const std::string odd = dir / "a picture\nwith a newline.png";
    SavePicture(odd, 120, 90);
    SavePicture(dir / "plain.png", 90, 120);
    const std::string list = odd + '\0' + dir / "plain.png" + '\0';
    WriteBytes(dir / "list", list);
    for (const bool fromStandardInput : {false, true}) {
        SCOPED_TRACE(fromStandardInput);
        const std::string folder = dir / (fromStandardInput ? "in" : "file");
        ProcessRun run;
        run.args = {"-q", "--format", "text", "--files0-from", fromStandardInput ? "-" : dir / "list",
                    "-o", folder + "/"};
        if (fromStandardInput)
            run.stdinPath = dir / "list";
        const ProcessResult r = RunProcess(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"a picture\nwith a newline.txt", "plain.txt"}));
        EXPECT_EQ(ReadBytes(folder + "/a picture\nwith a newline.txt"), AloneBytes(dir, odd, "odd.txt", {}));
    }
    WriteBytes(dir / "list", std::string("\0", 1) + dir / "plain.png");
    const ProcessResult r = RunProgram({"-q", "--files0-from", dir / "list", "-o", dir / "empty/"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("empty name"), std::string::npos) << r.err;
    EXPECT_EQ(NamesIn(dir / "empty"), std::vector<std::string>{"plain.html"});
}

// A pattern no shell expanded is matched here, unless a file has that very name; one that
// matches nothing is a failed entry.
TEST(Batch, PatternsLeftUnexpandedAreMatched)
{
    ScratchDir dir;
    ASSERT_EQ(::mkdir((dir / "p").c_str(), 0755), 0);
    SavePicture(dir / "p/x1.png", 60, 40);
    SavePicture(dir / "p/x2.png", 40, 60);
    SavePicture(dir / "p/y*.png", 50, 50);
    SavePicture(dir / "p/yy.png", 50, 50);
    const ProcessResult r = RunProgram(
        {"-q", "--format", "text", dir / "p/x?.png", dir / "p/y*.png", dir / "p/*.jpg", "-o", dir / "out/"});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(Lines(r.err)[0] + "\n", {"p/*.jpg", "no file matches"}));
    EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"x1.txt", "x2.txt", "y*.txt"}));
}

TEST(Batch, SeveralPicturesNeedAFolder)
{
    ScratchDir dir;
    SavePicture(dir / "a.png", 40, 40);
    WriteBytes(dir / "art.html", "earlier\n");
    const std::vector<std::vector<std::string>> cases = {
        {dir / "a.png", dir / "a.png"},
        {dir / "a.png", dir / "a.png", "-o", dir / "art.html"},
        {"--files0-from", dir / "a.png"},
        {dir / "a.png", dir / "a.png", "-o", dir / "art.html", "--output-dir", dir / "out"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.size());
        const ProcessResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, {"--help"}));
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.png", "art.html"}));
        EXPECT_EQ(ReadBytes(dir / "art.html"), "earlier\n");
    }
}

// On a terminal: one progress line redrawn in place, ended by a newline; problems on lines
// of their own.
TEST(Batch, OneProgressLineOnATerminal)
{
    ScratchDir dir;
    SavePicture(dir / "a.png", 60, 40);
    WriteBytes(dir / "bad.png", "no\n");
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    CliStreams io{in, out, err};
    io.errIsTerminal = true;
    const int code = RunCommandLine({dir / "a.png", dir / "bad.png", dir / "a.png", "-o", dir / "out/"}, io);
    EXPECT_EQ(code, 1);
    const std::string text = err.str();
    EXPECT_EQ(text.rfind("\r3/3 pictures, 1 failed\n"), text.size() - 24) << text;
    EXPECT_EQ(text.rfind("\r0/3 pictures", 0), 0u) << text;
    EXPECT_NE(text.find("\rkrevoimg-cli: '" + dir.Path() + "/bad.png': "), std::string::npos) << text;
    EXPECT_EQ(text.find("Finished"), std::string::npos) << text;
    EXPECT_EQ(NamesIn(dir / "out"), (std::vector<std::string>{"a-2.html", "a.html"}));
}

// Files written at once by several threads: a signal that ends the process removes every
// temporary file.
TEST(Batch, ASignalRemovesEveryTemporaryFile)
{
    ScratchDir dir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ReplacingFile first;
        ReplacingFile second;
        if (!first.Open(dir / "first") || !second.Open(dir / "second") || !second.Write("x", 1))
            ::_exit(1);
        ::raise(SIGTERM);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

} // namespace
