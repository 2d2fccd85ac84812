/*
 * Supports the command-line tests. It makes throwaway folders, reads and writes files, runs a
 * program as a child process with redirected standard streams and a merged environment, and draws
 * test pictures pixel by pixel into a wxImage. It also builds small four-colour GIF files and
 * computes the engine's own result for given settings. RunProcess captures output inside a
 * ScratchDir, so it reads the captured files back before that folder is removed at return. The
 * shape helpers draw through Plot, which clips to the image. RunEngine writes the shared
 * referenceState before each conversion and reads its counts afterwards.
 */
#include "cli/cli_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/fixed_live_settings.h"
#include "support/reference_state.h"

// The POSIX process environment; RunProcess copies it into the child's envp.
extern char** environ;

namespace krevo_test {

namespace fs = std::filesystem;

// Used as both the group and the user id when the child of RunProcess drops root.
constexpr uid_t kUnprivilegedId = 65534;

ScratchDir::ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "krevo-cli-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated
    // buffer rather than the string's own storage.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    // Holds the filled-in name, such as /tmp/krevo-cli-test-a1B2c3, once the folder exists.
    m_path = buffer.data();
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // Folders made read-only by a test must be writable again to be emptied.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // The permission change happens before increment() descends into this folder, so a folder
        // without read or execute permission can still be walked; owner_all is added, so the other
        // bits stay as they were.
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // Errors are swallowed so the destructor never throws; anything that cannot be removed stays
    // behind.
    fs::remove_all(m_path, ignored);
}

// The iteration order of directory_iterator is unspecified, so the names are sorted to compare
// reliably; the iterator throws filesystem_error when the folder cannot be opened.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened yields an empty string rather than an exception.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// trunc replaces any earlier content; a failure to open or to write throws.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool PathExists(const std::string& path)
{
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling symlink still counts as existing; the
    // error_code overload keeps this from throwing.
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

std::string CliProgram()
{
    const char* build = std::getenv("KREVO_BUILD_DIR");
    // With KREVO_BUILD_DIR unset the result is ./krevoimg-cli, relative to the current directory.
    return std::string(build ? build : ".") + "/krevoimg-cli";
}

std::string SourceDir()
{
    const char* data = std::getenv("KREVO_TEST_DATA");
    // For example, KREVO_TEST_DATA=/src/tests/data gives /src/, and with the variable unset the
    // result is ".".
    return (fs::path(data ? data : "tests/data") / ".." / "..").lexically_normal().string();
}

ProcessResult RunProcess(const ProcessRun& run)
{
    // capture lives until return, so out and err are read back before it is removed; a
    // caller-given stdoutPath lies outside it and is left for the caller.
    ScratchDir capture;
    const std::string outPath = run.stdoutPath.empty() ? capture / "out" : run.stdoutPath;
    const std::string errPath = capture / "err";
    const std::string program = run.program.empty() ? CliProgram() : run.program;

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), run.args.begin(), run.args.end());
    // argv points into argStrings, which must stay unchanged until execve; the final nullptr ends
    // the array, as execve requires.
    std::vector<char*> argv;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // The test's environment, with the given variables set anew.
    const auto isSet = [&run](const std::string& entry) {
        for (const std::string& given : run.environment) {
            const size_t equals = given.find('=');
            // '=' is part of the compared prefix, so given HOME=/x replaces an inherited
            // HOME=/root but keeps HOMEDIR=/y.
            if (entry.compare(0, equals + 1, given, 0, equals + 1) == 0)
                return true;
        }
        return false;
    };
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e)
        if (!isSet(*e))
            envStrings.emplace_back(*e);
    // Given entries come after the kept inherited ones, so each given name appears once, with its
    // given value.
    envStrings.insert(envStrings.end(), run.environment.begin(), run.environment.end());
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Child only: a failure to open any stream ends it with status 127, which the parent
        // reports as exitCode 127.
        const int in = ::open(run.stdinPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Supplementary groups, then group, then user: once setuid gives up root, the other two
        // calls would no longer be permitted. A failure ends the child with 126. When not running
        // as root, the flag changes nothing.
        if (run.asUnprivilegedUser && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)
                ::_exit(126);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ProcessResult result;
    int status = 0;
    // Throws when fork failed or when waitpid did not reap this child.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        throw std::runtime_error("cannot run " + program);
    // A reaped child either exited or was killed by a signal, so exitCode stays -1 after a signal
    // and signal stays 0 after a normal exit.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    // With stdoutPath given, out stays empty and the output remains in that file.
    if (run.stdoutPath.empty())
        result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

ProcessResult RunProgram(const std::vector<std::string>& args, const std::string& stdinPath,
                         const std::string& stdoutPath)
{
    // environment, program and asUnprivilegedUser keep their defaults, so this runs the built
    // program with the test's own environment.
    ProcessRun run;
    run.args = args;
    run.stdinPath = stdinPath;
    run.stdoutPath = stdoutPath;
    return RunProcess(run);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Trace: "a\n\nb" gives "a", "", "b"; "a\n" gives only "a" because start reaches the size; an
    // empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void ExpectOneMessageLine(const std::string& err, const std::vector<std::string>& mentioned)
{
    const std::vector<std::string> lines = Lines(err);
    ASSERT_EQ(lines.size(), 1u) << err;
    // rfind from position 0 only looks for a match at the start, so it returns 0 exactly when the
    // line begins with the prefix.
    EXPECT_EQ(lines[0].rfind("krevoimg-cli: ", 0), 0u) << lines[0];
    for (const std::string& word : mentioned)
        EXPECT_NE(lines[0].find(word), std::string::npos) << lines[0] << " lacks " << word;
}

namespace {

// Drops pixels outside the image, so shapes may lie partly off its edges.
void Plot(wxImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b)
{
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        image.SetRGB(x, y, r, g, b);
}

} // namespace

void FillRect(wxImage& image, int left, int top, int right, int bottom, unsigned char r, unsigned char g,
              unsigned char b)
{
    // right and bottom are exclusive: left 2 and right 5 fill columns 2, 3 and 4.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Plot(image, x, y, r, g, b);
}

void FillEllipse(wxImage& image, double cx, double cy, double rx, double ry, unsigned char r, unsigned char g,
                 unsigned char b)
{
    // Each pixel's centre (x + 0.5, y + 0.5) is tested against the normalised ellipse. The scan
    // box reaches one past the rounded-down edge, so no pixel with its centre inside is missed.
    // With cx 10 and rx 2, columns 8..13 are scanned: 11 (dx 0.75) is drawn and 12 (dx 1.25) is
    // not.
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                Plot(image, x, y, r, g, b);
        }
}

void DrawRing(wxImage& image, double cx, double cy, double radius, double thickness, unsigned char r,
              unsigned char g, unsigned char b, bool (*keep)(double dx, double dy))
{
    // reach covers radius + thickness plus one, which lies past the band's outer edge.
    const int reach = static_cast<int>(radius + thickness) + 1;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // A pixel is drawn when its centre lies within thickness / 2 of the circle: radius 10
            // and thickness 5 draw centres at distances 7.5..12.5. keep gets the offset from the
            // centre and can cut the ring, for example to one half.
            if (std::abs(distance - radius) <= thickness / 2 && (keep == nullptr || keep(dx, dy)))
                Plot(image, x, y, r, g, b);
        }
}

void FillTriangle(wxImage& image, double x0, double y0, double x1, double y1, double x2, double y2,
                  unsigned char r, unsigned char g, unsigned char b)
{
    const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
        // The sign of this cross product tells on which side of the edge from a to b the point
        // lies.
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const int left = static_cast<int>(std::min({x0, x1, x2}));
    const int right = static_cast<int>(std::max({x0, x1, x2})) + 1;
    const int top = static_cast<int>(std::min({y0, y1, y2}));
    const int bottom = static_cast<int>(std::max({y0, y1, y2})) + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double a = side(x0, y0, x1, y1, px, py);
            const double c = side(x1, y1, x2, y2, px, py);
            const double d = side(x2, y2, x0, y0, px, py);
            // Inside means the same sign for all three edges, so either vertex order works; a
            // centre exactly on an edge (zero) counts as inside.
            if ((a >= 0 && c >= 0 && d >= 0) || (a <= 0 && c <= 0 && d <= 0))
                Plot(image, x, y, r, g, b);
        }
}

void DrawLine(wxImage& image, double x0, double y0, double x1, double y1, double thickness, unsigned char r,
              unsigned char g, unsigned char b)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    // About two samples per pixel of length keep samples at most half a pixel apart: length 10
    // gives 20 steps, with t rising by 0.05. A zero-length line still gives 1 step.
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = x0 + (x1 - x0) * t;
        const double y = y0 + (y1 - y0) * t;
        // Thicker lines stamp a disc of diameter thickness at each sample.
        if (thickness <= 1.0)
            Plot(image, static_cast<int>(x), static_cast<int>(y), r, g, b);
        else
            FillEllipse(image, x, y, thickness / 2, thickness / 2, r, g, b);
    }
}

wxImage DrawTestPicture(int width, int height)
{
    wxImage image(width, height);
    FillRect(image, 0, 0, width, height, 255, 255, 255);
    // Dither bands across the top: one dark pixel in 2, 3, 4, 5 and 7, then solid.
    const int bandHeight = std::max(8, height / 5);
    // With width 100, bandWidth is 16; the six bands end at column 96 and the columns after that
    // stay white.
    const int bandWidth = std::max(1, width / 6);
    for (int band = 0; band < 6; ++band) {
        // Bands 0..3 get periods 2..5, band 4 gets 7 and band 5 gets 1, which darkens every pixel.
        const int period = band == 5 ? 1 : (band < 4 ? band + 2 : 7);
        for (int y = 0; y < bandHeight; ++y)
            for (int x = band * bandWidth; x < (band + 1) * bandWidth; ++x)
                if ((x + 3 * y) % period == 0)
                    Plot(image, x, y, 20, 30, 40);
    }
    // A disc, a ring and a triangle below it, in colours whose channels are all below 255.
    FillEllipse(image, width * 0.2, height * 0.55, width * 0.12, height * 0.16, 200, 40, 40);
    // The ring's band is 5 pixels wide whatever the picture size, while its radius scales with
    // height.
    DrawRing(image, width * 0.5, height * 0.58, height * 0.18, 5, 40, 80, 200);
    FillTriangle(image, width * 0.7, height * 0.85, width * 0.95, height * 0.85, width * 0.82, height * 0.4, 90,
                 90, 90);
    // One-pixel lines, which blurring spreads over more pixels.
    DrawLine(image, 2, height * 0.95, width * 0.6, height * 0.75, 1, 0, 0, 0);
    DrawLine(image, width * 0.05, height * 0.3, width * 0.05, height * 0.95, 1, 0, 0, 0);
    // A dark block whose cells (every 20 rows) end in two white rows, with a white dash
    // of 5 pixels in every 20 on their row 16. The quick cell test of speed mode takes
    // such cells for solid before it reaches the white; a full fit loses marks to it.
    for (int y = height * 3 / 4 / 20 * 20; y < height; ++y)
        for (int x = width / 3; x < width * 2 / 3; ++x) {
            // The start row height * 3 / 4 / 20 * 20 rounds down to a multiple of 20, so y % 20 is
            // the row within a cell: height 150 gives 112, then 100.
            const int row = y % 20;
            const bool white = row >= 18 || (row == 16 && x % 20 < 5);
            if (!white)
                Plot(image, x, y, 0, 0, 0);
        }
    return image;
}

wxImage DrawTestPictureWithAlpha(int width, int height)
{
    wxImage image = DrawTestPicture(width, height);
    // Gives the image an alpha channel of width * height bytes, which the loop fills completely.
    image.SetAlpha();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char value = 255;
            if (x < width / 4)
                value = 0; // transparent band: white once flattened
            else if (x < width / 2)
                value = static_cast<unsigned char>(y % 2 == 0 ? 255 : 128); // every other row translucent
            // Row-major index, with the multiplication done in size_t rather than int.
            alpha[static_cast<size_t>(y) * width + x] = value;
        }
    return image;
}

std::string EncodeGif(int width, int height, const std::vector<unsigned char>& indices,
                      const unsigned char (&palette)[12], int transparentIndex)
{
    std::string gif = "GIF89a";
    const auto put16 = [&gif](int value) {
        gif.push_back(static_cast<char>(value & 0xFF));
        gif.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    // GIF stores 16-bit fields little-endian: 300 becomes 0x2C, 0x01.
    put16(width);
    put16(height);
    gif.push_back(static_cast<char>(0x91)); // global colour table of 4 entries, 2-bit colour
    gif.push_back(0);                       // background index
    gif.push_back(0);                       // pixel aspect
    gif.append(reinterpret_cast<const char*>(palette), 12);
    // Graphic control extension: transparency on, with its index.
    gif += std::string("\x21\xF9\x04\x01\x00\x00", 6);
    // The next two bytes end the extension block.
    gif.push_back(static_cast<char>(transparentIndex));
    gif.push_back(0);
    // 0x2C starts the image descriptor: position 0,0, the full size, and a zero flags byte.
    gif.push_back(0x2C);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif.push_back(0);

    // LZW with a minimum code size of 2: a clear code before every two pixels keeps the
    // code table at its start size, so every code is 3 bits and names one pixel.
    constexpr unsigned kClear = 4;
    constexpr unsigned kEnd = 5;
    std::string data;
    unsigned long bits = 0;
    int bitCount = 0;
    // Codes are packed least significant bit first. Codes 4 then 1 give bits 4 | 1 << 3 = 12 with
    // bitCount 6, so no byte is written yet.
    const auto emit = [&](unsigned code) {
        bits |= static_cast<unsigned long>(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            data.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    // Expects width * height indices; a clear code goes before each even-numbered pixel.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            emit(kClear);
        emit(indices[i]);
    }
    emit(kEnd);
    // Writes the leftover bits, zero-padded, as a last byte.
    if (bitCount > 0)
        data.push_back(static_cast<char>(bits & 0xFF));
    // The LZW minimum code size byte, which must match kClear = 4 and kEnd = 5.
    gif.push_back(2);
    // Data goes out in sub-blocks of at most 255 bytes, each preceded by its length.
    for (size_t start = 0; start < data.size(); start += 255) {
        const size_t length = std::min<size_t>(255, data.size() - start);
        gif.push_back(static_cast<char>(length));
        gif.append(data, start, length);
    }
    // An empty sub-block ends the image data, and 0x3B ends the file.
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

namespace {

// Answers the engine's setting queries from FixedLiveSettings, passes line-too-long reports on to
// it, and keeps the document in `shown` instead of displaying it.
class ReferenceHost : public ConversionHost {
public:
    explicit ReferenceHost(FixedLiveSettings& live) : m_live(live) {}
    bool SpeedMode() const override { return m_live.SpeedMode(); }
    bool ShowPreview() const override { return m_live.ShowPreview(); }
    bool BlockMode() const override { return m_live.BlockMode(); }
    bool SplitLines() const override { return m_live.SplitLines(); }
    long SplitMaximum() const override { return m_live.SplitMaximum(); }
    void ReportLineTooLong(const wxString& message, const wxString& caption) override
    {
        m_live.ReportLineTooLong(message, caption);
    }
    // Each call overwrites `shown`, so only the last body is kept.
    void ShowDocument(const wxString& body) override { shown = body; }
    wxString shown;

private:
    // A reference: the FixedLiveSettings must outlive the host, which RunEngine ensures by making
    // both locals.
    FixedLiveSettings& m_live;
};

} // namespace

EngineResult RunEngine(const wxImage& picture, const EngineSettings& settings)
{
    // referenceState is shared by every call, so these fields are set anew before each conversion.
    referenceState.fillChar = settings.fillChar;
    referenceState.tintThreshold = settings.tintThreshold;
    // A copy, so reportedMessage starts from the value in settings.live and the caller's settings
    // stay unchanged.
    FixedLiveSettings live = settings.live;
    ReferenceHost host(live);
    RunConversion(picture, settings.conversion, host, referenceState);
    EngineResult result;
    result.body = host.shown;
    // The counts are read from referenceState after RunConversion returns.
    result.markCount = referenceState.markCount;
    result.charCount = referenceState.charCount;
    result.reportedMessage = live.reportedMessage;
    return result;
}

} // namespace krevo_test
