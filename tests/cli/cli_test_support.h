// Helpers of the command-line tests: a scratch folder, running the built krevoimg-cli as
// a process, drawn pictures, and the engine's own result for given settings (computed
// without any code of the command line).
#pragma once

#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/conversion_run.h"
#include "engine/live_settings.h"
#include "support/fixed_live_settings.h"

namespace krevo_test {

// Names in a folder, sorted ("." and ".." left out, hidden files included).
std::vector<std::string> NamesIn(const std::string& folder);

// A new empty folder, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    std::vector<std::string> Names() const { return NamesIn(m_path); }

private:
    std::string m_path;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);

struct ProcessRun {
    std::vector<std::string> args;        // after the program name
    std::string stdinPath = "/dev/null";  // read as standard input
    std::string stdoutPath;               // empty: captured into ProcessResult::out
    std::vector<std::string> environment; // NAME=VALUE added to the test's environment
    std::string program;                  // empty: the built krevoimg-cli
    // Run as user and group 65534 ("nobody") when the test runs as root, so that file
    // permissions apply to the program.
    bool asUnprivilegedUser = false;
};

struct ProcessResult {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// $KREVO_BUILD_DIR/krevoimg-cli.
std::string CliProgram();
// The source tree (two levels above $KREVO_TEST_DATA).
std::string SourceDir();
ProcessResult RunProcess(const ProcessRun& run);
// The built krevoimg-cli with these arguments.
ProcessResult RunProgram(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null",
                         const std::string& stdoutPath = "");
// Lines of a text, without their "\n"; a last line without "\n" counts too.
std::vector<std::string> Lines(const std::string& text);
// `err` is one line that starts with "krevoimg-cli: " and holds each of `mentioned`. A
// fatal failure when it is not one line: call it inside ASSERT_NO_FATAL_FAILURE.
void ExpectOneMessageLine(const std::string& err, const std::vector<std::string>& mentioned);

// Pictures drawn pixel by pixel (no display needed).
void FillRect(wxImage& image, int left, int top, int right, int bottom, unsigned char r, unsigned char g,
              unsigned char b);
void FillEllipse(wxImage& image, double cx, double cy, double rx, double ry, unsigned char r, unsigned char g,
                 unsigned char b);
// Points within `thickness` of the circle of radius `radius`, where keep(dx, dy) holds.
void DrawRing(wxImage& image, double cx, double cy, double radius, double thickness, unsigned char r,
              unsigned char g, unsigned char b, bool (*keep)(double dx, double dy) = nullptr);
void FillTriangle(wxImage& image, double x0, double y0, double x1, double y1, double x2, double y2,
                  unsigned char r, unsigned char g, unsigned char b);
void DrawLine(wxImage& image, double x0, double y0, double x1, double y1, double thickness, unsigned char r,
              unsigned char g, unsigned char b);

// Shapes, dither patterns of several densities, thin lines and a dark block on
// white, so that every setting changes the text of it.
wxImage DrawTestPicture(int width, int height);
// The same picture with an alpha channel: a transparent band and a graded band.
wxImage DrawTestPictureWithAlpha(int width, int height);

// A GIF file of a four-colour picture: `indices` holds width * height palette indices
// (0..3), `palette` four RGB triples; pixels of index `transparentIndex` are transparent.
std::string EncodeGif(int width, int height, const std::vector<unsigned char>& indices,
                      const unsigned char (&palette)[12], int transparentIndex);

// The settings of one engine run, written out as the window would have them.
struct EngineSettings {
    ConversionOptions conversion;
    int tintThreshold = 20;
    wchar_t fillChar = L'.';
    FixedLiveSettings live; // speed, block, split; no preview
};

struct EngineResult {
    wxString body; // the last body shown
    double markCount = 0;
    double charCount = 0;
    wxString reportedMessage; // empty unless a line was too long
};

EngineResult RunEngine(const wxImage& picture, const EngineSettings& settings);

} // namespace krevo_test
