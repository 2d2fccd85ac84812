// Failures: pictures that cannot be read, outputs that cannot be written (exit status 1,
// one line naming the path, the output path as it was and no temporary file left), a
// size the picture cannot be scaled to (exit status 2, the same way), a
// line over the split maximum (exit status 3 with the text so far written), the output
// file writer on its own, and a run ended by a signal.
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "cli/cli_test_support.h"
#include "output/replacing_file.h"
#include "output/html_document.h"
#include "status/status_text.h"

namespace {

using krevo_test::EngineResult;
using krevo_test::EngineSettings;
using krevo_test::ExpectOneMessageLine;
using krevo_test::PathExists;
using krevo_test::ProcessResult;
using krevo_test::ReadBytes;
using krevo_test::RunEngine;
using krevo_test::RunProcess;
using krevo_test::RunProgram;
using krevo_test::ScratchDir;
using krevo_test::WriteBytes;

const char kOldContent[] = "the document of an earlier run\n";

// Whether permissions stop this process (root passes them): a file that cannot be
// opened for reading, a folder in which no file can be made.
bool CannotRead(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

bool CannotCreateIn(const std::string& folder)
{
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

// A scratch folder with a good picture, a few bad inputs and an earlier output.
struct Scene {
    ScratchDir dir;
    std::string picture;
    std::string output; // holds kOldContent
    Scene()
    {
        picture = dir / "picture.png";
        EXPECT_TRUE(krevo_test::DrawTestPicture(200, 150).SaveFile(picture, wxBITMAP_TYPE_PNG));
        output = dir / "out.xhtml";
        WriteBytes(output, kOldContent);
    }
};

struct FailureCase {
    const char* name;
    // Arranges the failure in the scene; returns the arguments of the run.
    std::function<std::vector<std::string>(Scene&)> arrange;
    std::vector<std::string> mentioned; // in the one line on standard error
    // For failures made with permissions: whether they hold for this user.
    std::function<bool(Scene&)> permissionsBind = nullptr;
    int exitCode = 1;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> ToOutput(Scene& s, const std::string& image)
{
    return {"-o", s.output, image};
}

const FailureCase kFailureCases[] = {
    {"missing_picture", [](Scene& s) { return ToOutput(s, s.dir / "absent.png"); },
     {"absent.png\"", "does not exist"}},
    {"picture_is_a_directory",
     [](Scene& s) {
         ::mkdir((s.dir / "folder.png").c_str(), 0755);
         return ToOutput(s, s.dir / "folder.png");
     },
     {"folder.png\"", "is a folder"}},
    {"text_named_png",
     [](Scene& s) {
         WriteBytes(s.dir / "notes.png", "These are notes, not a picture.\n");
         return ToOutput(s, s.dir / "notes.png");
     },
     {"notes.png", "not a picture"}},
    {"empty_file",
     [](Scene& s) {
         WriteBytes(s.dir / "empty.jpg", "");
         return ToOutput(s, s.dir / "empty.jpg");
     },
     {"empty.jpg", "empty"}},
    {"damaged_png",
     [](Scene& s) {
         const std::string bytes = ReadBytes(s.picture);
         WriteBytes(s.dir / "cut.png", bytes.substr(0, bytes.size() / 3));
         return ToOutput(s, s.dir / "cut.png");
     },
     {"cut.png", "PNG"}},
    // The decoder reaches the damage only after the last row, while those rows are being
    // converted already.
    {"jpeg_damaged_after_its_last_row",
     [](Scene& s) {
         const std::string jpeg = s.dir / "photo.jpg";
         EXPECT_TRUE(krevo_test::DrawTestPicture(200, 150).SaveFile(jpeg, wxBITMAP_TYPE_JPEG));
         std::string bytes = ReadBytes(jpeg);
         // A second start of scan, which a single-scan picture must not have.
         const size_t scan = bytes.find("\xFF\xDA");
         EXPECT_NE(scan, std::string::npos);
         const size_t length = (static_cast<unsigned char>(bytes[scan + 2]) << 8) | static_cast<unsigned char>(bytes[scan + 3]);
         bytes.insert(bytes.size() - 2, bytes.substr(scan, 2 + length));
         WriteBytes(jpeg, bytes);
         return ToOutput(s, jpeg);
     },
     {"photo.jpg", "could not be decoded"}},
    // A picture one pixel wide at 200 columns would be scaled to 1180 x 23,600,000 pixels.
    {"size_past_the_scaling_limit",
     [](Scene& s) {
         wxImage thread(1, 20000);
         EXPECT_TRUE(thread.SaveFile(s.dir / "thread.png", wxBITMAP_TYPE_PNG));
         return std::vector<std::string>{"--columns", "200", "-o", s.output, s.dir / "thread.png"};
     },
     {"1180 x 23600000 pixels", "columns fit."}, nullptr, 2},
    {"unreadable_picture",
     [](Scene& s) {
         ::chmod(s.picture.c_str(), 0);
         return ToOutput(s, s.picture);
     },
     {"picture.png", "Permission denied"}, [](Scene& s) { return CannotRead(s.picture); }},
    {"output_folder_missing", [](Scene& s) { return std::vector<std::string>{"-o", s.dir / "no/such/out.xhtml", s.picture}; },
     {"no/such/out.xhtml", "No such file or directory"}},
    {"output_under_a_file",
     [](Scene& s) { return std::vector<std::string>{"-o", s.dir / "picture.png/out.xhtml", s.picture}; },
     {"picture.png/out.xhtml", "Not a directory"}},
    // An existing folder as output takes the picture's file; here a folder is in its way.
    {"output_is_a_directory",
     [](Scene& s) {
         ::mkdir((s.dir / "docs").c_str(), 0755);
         ::mkdir((s.dir / "docs/picture.html").c_str(), 0755);
         WriteBytes(s.dir / "docs/picture.html/inside", kOldContent);
         return std::vector<std::string>{"-o", s.dir / "docs", s.picture};
     },
     {"docs/picture.html", "directory"}},
    {"output_folder_read_only",
     [](Scene& s) {
         ::mkdir((s.dir / "locked").c_str(), 0755);
         WriteBytes(s.dir / "locked/out.xhtml", kOldContent);
         ::chmod((s.dir / "locked").c_str(), 0555);
         return std::vector<std::string>{"-o", s.dir / "locked/out.xhtml", s.picture};
     },
     {"locked/out.xhtml", "the folder", "locked' cannot be written", "Permission denied"},
     [](Scene& s) { return CannotCreateIn(s.dir / "locked"); }},
};

class Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failure, ExitsWithOneLineAndLeavesTheOutputAsItWas)
{
    const FailureCase& c = GetParam();
    Scene scene;
    const std::vector<std::string> args = c.arrange(scene);
    krevo_test::ProcessRun run;
    run.args = args;
    if (c.permissionsBind && !c.permissionsBind(scene)) {
        // Root passes permissions: the program runs as an unprivileged user instead,
        // who must be able to reach the scene.
        if (::geteuid() != 0)
            GTEST_SKIP() << "permissions do not stop this user";
        ::chmod(scene.dir.Path().c_str(), 0755);
        run.asUnprivilegedUser = true;
    }
    const std::vector<std::string> before = scene.dir.Names();

    const ProcessResult r = RunProcess(run);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, "");
    ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, c.mentioned));

    // Nothing new in the folders (no temporary file), the earlier outputs untouched.
    EXPECT_EQ(scene.dir.Names(), before);
    EXPECT_EQ(ReadBytes(scene.output), kOldContent);
    if (PathExists(scene.dir / "locked")) {
        EXPECT_EQ(krevo_test::NamesIn(scene.dir / "locked"), std::vector<std::string>{"out.xhtml"});
        EXPECT_EQ(ReadBytes(scene.dir / "locked/out.xhtml"), kOldContent);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Failure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandardInputFailure, NamesStandardInput)
{
    ScratchDir dir;
    WriteBytes(dir / "text", "plain text\n");
    for (const std::string& input : {dir / "text", std::string("/dev/null")}) {
        const ProcessResult r = RunProgram({"-"}, input);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, {"standard input"}));
    }
}

TEST(StandardOutputFailure, FullDeviceIsReported)
{
    Scene scene;
    const ProcessResult r = RunProgram({"-q", scene.picture}, "/dev/null", "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, {"standard output", "No space left on device"}));
}

TEST(OutputPath, DeviceIsWrittenInPlaceNotReplaced)
{
    Scene scene;
    const ProcessResult r = RunProgram({"-q", "-o", "/dev/null", scene.picture});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// The output may not replace the picture being converted, by its own name, through a link
// or as another hard link: the run is refused before anything is read or written.
TEST(OutputPath, ThePictureItselfIsRefusedAndKept)
{
    Scene scene;
    const std::string before = ReadBytes(scene.picture);
    ASSERT_EQ(::symlink(scene.picture.c_str(), (scene.dir / "link.png").c_str()), 0);
    ASSERT_EQ(::link(scene.picture.c_str(), (scene.dir / "hard.png").c_str()), 0);
    for (const std::string& output : {std::string(scene.picture), std::string(scene.dir / "link.png"),
                                      std::string(scene.dir / "hard.png")}) {
        SCOPED_TRACE(output);
        const ProcessResult r = RunProgram({"-q", "-o", output, scene.picture});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("is the picture being converted"), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(scene.picture), before);
    }
    // Another file is written as usual.
    EXPECT_EQ(RunProgram({"-q", "-o", scene.output, scene.picture}).exitCode, 0);
}

// Text and the XHTML document are not written under a picture's name (PNG pictures are
// written only as pictures): such an output is refused before anything is written, whatever
// its case; other names are written as before.
TEST(OutputPath, PictureNamesAreRefusedAndOtherNamesWritten)
{
    Scene scene;
    const std::vector<std::string> before = scene.dir.Names();
    for (const char* name : {"art.png", "art.PNG", "art.jpg", "art.jpeg", "art.gif", "art.webp", "art.bmp",
                             "art.tif", "art.tiff", "art.heic", "art.avif", "art.svg", "notes.txt.png"}) {
        SCOPED_TRACE(name);
        const ProcessResult r = RunProgram({"-q", "--format", "text", "-o", scene.dir / name, scene.picture});
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, {name, "picture", "text", "XHTML"}));
        EXPECT_EQ(scene.dir.Names(), before);
    }
    for (const char* name : {"art.txt", "art.html", "art.xhtml", "art.htm", "art", "art.out", "png", "art.png.txt"}) {
        SCOPED_TRACE(name);
        const ProcessResult r = RunProgram({"-q", "-o", scene.dir / name, scene.picture});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(PathExists(scene.dir / name));
    }
}

// A name that is not UTF-8 is shown with each bad byte escaped, in the messages of the
// picture reader (made in std::string and in wxString) and of the output file alike.
TEST(Messages, NamesThatAreNotUtf8AreShownEscaped)
{
    Scene scene;
    WriteBytes(scene.dir / "notes\xFF.png", "These are notes, not a picture.\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {"missing picture", {"-o", scene.output, scene.dir / "gone\xFE.png"}, "gone\\xFE.png\" does not exist"},
        {"not a picture", {"-o", scene.output, scene.dir / "notes\xFF.png"}, "notes\\xFF.png\" is not a picture"},
        {"output in a missing folder", {"-o", scene.dir / "no\xC3(/out.xhtml", scene.picture}, "no\\xC3(/out.xhtml'"},
        {"more than one picture", {"a\xFF.png", "b.png"}, "'a\\xFF.png' and 'b.png'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunProgram(c.args);
        EXPECT_NE(r.exitCode, 0);
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageLine(r.err, {c.shown}));
    }
}

TEST(OutputPath, LinkedFileIsReplacedAndTheLinkKept)
{
    Scene scene;
    ASSERT_EQ(::symlink("out.xhtml", (scene.dir / "link.xhtml").c_str()), 0);
    const ProcessResult r = RunProgram({"-q", "-o", scene.dir / "link.xhtml", scene.picture});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    struct stat info {};
    ASSERT_EQ(::lstat((scene.dir / "link.xhtml").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(scene.output).rfind("<?xml", 0), 0u);
}

TEST(OutputPath, NewFileGetsTheUsualPermissionsAndAnOldOneKeepsItsOwn)
{
    Scene scene;
    ::chmod(scene.output.c_str(), 0640);
    ASSERT_EQ(RunProgram({"-q", "-o", scene.output, scene.picture}).exitCode, 0);
    ASSERT_EQ(RunProgram({"-q", "-o", scene.dir / "new.xhtml", scene.picture}).exitCode, 0);
    struct stat old {};
    struct stat made {};
    ASSERT_EQ(::stat(scene.output.c_str(), &old), 0);
    ASSERT_EQ(::stat((scene.dir / "new.xhtml").c_str(), &made), 0);
    EXPECT_EQ(old.st_mode & 0777, 0640u);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(made.st_mode & 0777, 0666u & ~mask);
}

// A line over the split maximum: the message on standard error, the text so far in the
// document, exit status 3.
struct OverflowCase {
    const char* name;
    std::vector<std::string> options;
    bool text;
    bool quiet;
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class SplitOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(SplitOverflow, WritesTheTextSoFarAndExitsWithThree)
{
    const OverflowCase& c = GetParam();
    Scene scene;
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--split", "60", "-o", scene.output, scene.picture});
    const ProcessResult r = RunProgram(args);
    EXPECT_EQ(r.exitCode, 3);

    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(scene.picture));
    EngineSettings settings;
    settings.live.splitLines = true;
    settings.live.splitMaximum = 60;
    const EngineResult expected = RunEngine(picture, settings);
    ASSERT_FALSE(expected.reportedMessage.empty());
    EXPECT_NE(expected.reportedMessage.Find("every 60 chars"), wxNOT_FOUND);
    // Stopped within a row: the text so far, with no box headers and no final break.
    ASSERT_FALSE(expected.body.empty());
    EXPECT_FALSE(expected.body.EndsWith("<br/>"));
    EXPECT_EQ(expected.body.Find("Profile InputBox"), wxNOT_FOUND);

    const std::string document = ReadBytes(scene.output);
    if (c.text) {
        // Text ends with a newline, also when the run stopped before the line's break.
        wxString text = expected.body;
        text.Replace("<br/>", "\n");
        EXPECT_TRUE(document == text.utf8_string() + "\n");
    } else {
        EXPECT_TRUE(document == BuildHtmlDocumentUtf8(expected.body, 2));
    }

    std::string expectedErr = expected.reportedMessage.utf8_string() + "\n";
    if (!c.quiet)
        expectedErr += FormatFinishedStatus(expected.markCount, expected.charCount).utf8_string() + "\n";
    EXPECT_EQ(r.err, expectedErr);
    EXPECT_EQ(scene.dir.Names(), (std::vector<std::string>{"out.xhtml", "picture.png"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitOverflow,
                         ::testing::Values(OverflowCase{"html", {}, false, false},
                                           OverflowCase{"text_quiet", {"--format", "text", "-q"}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitOverflow, ToStandardOutputToo)
{
    Scene scene;
    const ProcessResult r = RunProgram({"--split", "60", "-q", scene.picture});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(r.err.find("This is above the maximum set by the user."), std::string::npos) << r.err;
}

// The writer on its own.
TEST(ReplacingFile, PathHoldsTheOldBytesUntilCommit)
{
    ScratchDir dir;
    WriteBytes(dir / "doc", "old");
    ReplacingFile file;
    ASSERT_TRUE(file.Open(dir / "doc")) << file.Error();
    ASSERT_TRUE(file.Write("new bytes", 9));
    EXPECT_EQ(ReadBytes(dir / "doc"), "old");
    const std::string temporary = file.TemporaryPath();
    EXPECT_EQ(temporary.rfind(dir.Path() + "/.doc.", 0), 0u) << temporary;
    EXPECT_TRUE(PathExists(temporary));
    ASSERT_TRUE(file.Commit()) << file.Error();
    EXPECT_EQ(ReadBytes(dir / "doc"), "new bytes");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"doc"});
}

TEST(ReplacingFile, DroppedWithoutCommitLeavesNothing)
{
    ScratchDir dir;
    WriteBytes(dir / "doc", "old");
    {
        ReplacingFile file;
        ASSERT_TRUE(file.Open(dir / "doc"));
        ASSERT_TRUE(file.Write("half", 4));
    }
    EXPECT_EQ(ReadBytes(dir / "doc"), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"doc"});
    {
        ReplacingFile file;
        ASSERT_TRUE(file.Open(dir / "fresh"));
        file.Discard();
        EXPECT_TRUE(file.TemporaryPath().empty());
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"doc"});
}

TEST(ReplacingFile, FailedRenameRemovesTheTemporaryFile)
{
    ScratchDir dir;
    ReplacingFile file;
    ASSERT_TRUE(file.Open(dir / "doc"));
    ASSERT_TRUE(file.Write("bytes", 5));
    // The path turns into a non-empty folder before the rename.
    ASSERT_EQ(::mkdir((dir / "doc").c_str(), 0755), 0);
    WriteBytes(dir / "doc/inside", "x");
    EXPECT_FALSE(file.Commit());
    EXPECT_NE(file.Error().find("cannot write '" + (dir / "doc") + "'"), std::string::npos) << file.Error();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"doc"});
    EXPECT_EQ(ReadBytes(dir / "doc/inside"), "x");
}

// A run ended by a signal while the document is being made leaves no temporary file, and
// the output keeps what it held.
TEST(Signal, EndingSignalsRemoveTheTemporaryFile)
{
    ScratchDir dir;
    const std::string picture = dir / "large.png";
    ASSERT_TRUE(krevo_test::DrawTestPicture(2400, 1800).SaveFile(picture, wxBITMAP_TYPE_PNG));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN + 2}) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        ScratchDir outDir;
        const std::string output = outDir / "art.xhtml";
        WriteBytes(output, kOldContent);

        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, 0);
            ::dup2(devNull, 2);
            const std::string program = krevo_test::CliProgram();
            ::execl(program.c_str(), program.c_str(), "--no-speed", "-o", output.c_str(), picture.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait for the temporary file beside the output, then end the run.
        bool seen = false;
        for (int i = 0; i < 1000 && !seen; ++i) {
            seen = outDir.Names().size() > 1;
            if (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(seen) << "no temporary file appeared";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal; use a larger picture";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(outDir.Names(), std::vector<std::string>{"art.xhtml"});
        EXPECT_EQ(ReadBytes(output), kOldContent);
    }
}

} // namespace
