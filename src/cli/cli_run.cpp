/*
 * Turns one picture into a document on the command line. RunCli checks the options and the
 * picture's size, opens the output, and converts with a CliObserver that draws the progress line
 * and, for HTML, encodes body rows as they close. It then writes the document in pieces and
 * reports. The picture may still be decoding on a DecodingThread while the conversion runs; that
 * thread is joined before the picture's load result is read. RunCommandLine answers help, version
 * and usage errors, and sends several pictures to the batch run with RunCli as its per-picture
 * run. CliMain first starts the library and records the terminal facts in CliStreams.
 */
#include "cli/cli_run.h"

#include <algorithm>
#include <thread>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>

#include "cli/batch_run.h"
#include "cli/frame_options.h"
#include "cli/output_check.h"
#include "picture/picture_input.h"
#include "output/replacing_file.h"
#include "engine/conversion_run.h"
#include "engine/convert_picture.h"
#include "engine/fitting_columns.h"
#include "engine/grid_size.h"
#include "engine/paste_target.h"
#include "output/art_description.h"
#include "output/art_picture.h"
#include "output/html_document.h"
#include "output/html_document_body.h"
#include "status/status_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// Width of the bar in characters. A percentage fills it in twentieths, so 37 % fills 7 cells.
constexpr int kBarWidth = 20;
// After the first draw, the line is redrawn at most this often, however often ticks arrive.
constexpr std::chrono::milliseconds kRedrawInterval{100};

// Writes one problem line and flushes it so it is seen before the program exits. It hands back the
// exit code so callers can return it in one statement.
int Report(CliStreams& io, const std::string& problem, int exitCode)
{
    io.err << kProgramName << ": " << problem << "\n";
    io.err.flush();
    return exitCode;
}

// Hears the run: draws the progress line on a terminal and encodes the document's body
// row by row, while later rows are still being fitted.
class CliObserver : public RunObserver {
public:
    // `started`: when the run began (reading the picture included).
    CliObserver(const CliOptions& options, DocumentFormat format, CliStreams& io, Clock::time_point started)
        : m_format(format), m_io(io), m_showProgress(io.errIsTerminal && !options.quiet), m_started(started)
    {
    }

    // Nothing is drawn before progressDelay has passed since the run began, and afterwards at most
    // once per kRedrawInterval. A line shorter than the last one drawn is padded with spaces so no
    // old characters stay after the carriage return. m_drawnLength keeps the widest line so far,
    // which ClearProgress blanks.
    void OnTick(const ConversionProgress& progress) override
    {
        if (!m_showProgress)
            return;
        const Clock::time_point now = Clock::now();
        if (now - m_started < m_io.progressDelay || (m_drawnLength > 0 && now - m_lastDraw < kRedrawInterval))
            return;
        const std::string line = FormatProgressLine(progress, m_io.terminalColumns);
        m_io.err << '\r' << line;
        if (line.size() < m_drawnLength)
            m_io.err << std::string(m_drawnLength - line.size(), ' ');
        m_io.err.flush();
        m_drawnLength = std::max(m_drawnLength, line.size());
        m_lastDraw = now;
    }

    // Only HTML output uses row-by-row encoding. For text and PNG the rows are ignored here, and
    // the whole document is built after the run.
    void OnRowClosed(const wxString& text, size_t unchangedLength) override
    {
        if (m_format == DocumentFormat::Html)
            m_bodyBytes.OnRowClosed(text, unchangedLength);
    }

    // Blanks the progress line, so what follows starts on a clean line.
    void ClearProgress()
    {
        if (m_drawnLength == 0)
            return;
        m_io.err << '\r' << std::string(m_drawnLength, ' ') << '\r';
        m_io.err.flush();
        m_drawnLength = 0;
    }

    // True, with `bytes` set, when the bytes encoded row by row are those of `body`.
    bool BodyBytes(const wxString& body, std::string_view& bytes) const
    {
        // When the final text differs from what was encoded row by row, the caller falls back to
        // encoding the whole text. The view points into m_bodyBytes, so it is valid only while
        // this observer lives.
        if (m_format != DocumentFormat::Html || !m_bodyBytes.Matches(body))
            return false;
        bytes = m_bodyBytes.Bytes();
        return true;
    }

private:
    const DocumentFormat m_format;
    CliStreams& m_io;
    const bool m_showProgress;
    const Clock::time_point m_started;
    // Set only on a draw, and read only once m_drawnLength is non-zero, so its first value is
    // never used.
    Clock::time_point m_lastDraw;
    size_t m_drawnLength = 0;
    DocumentBodyBytes m_bodyBytes;
};

// Runs the picture's pending decoding, if any, for as long as the object lives; the end of
// its scope waits for the decoding to finish, also when the conversion throws.
class DecodingThread {
public:
    // Starts the thread only when Feed reports decoding still to do. The lambda holds `picture` by
    // reference, so the picture must outlive this object.
    explicit DecodingThread(ArrivingPicture& picture)
    {
        if (picture.Feed())
            m_thread = std::thread([&picture] { picture.Decode(); });
    }
    // Joining here means an exception from the conversion cannot destroy the picture under the
    // thread, nor leave a joinable std::thread whose destructor would end the program.
    ~DecodingThread()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    DecodingThread(const DecodingThread&) = delete;
    DecodingThread& operator=(const DecodingThread&) = delete;

private:
    std::thread m_thread;
};

// Draws the art whose body is `body` as a PNG picture into `file`, or onto standard output
// when there is no file. The problem in one line, or an empty string.
std::string WritePicture(const wxString& body, const DocumentLook& look, const std::string& description,
                         ReplacingFile* file, CliStreams& io)
{
    const ArtPictureOptions options{description};
    // With a file, a drawing problem is reported as the file's own error when the file has one, so
    // a failed write is named by the file rather than by the drawing's message. Commit is called
    // only when drawing succeeded.
    if (file != nullptr) {
        const std::string problem = WriteArtPicture(
            body, look, options, [file](const char* data, size_t size) { return file->Write(data, size); });
        if (!problem.empty())
            return file->Error().empty() ? problem : file->Error();
        return file->Commit() ? std::string() : file->Error();
    }
    // errno is cleared so that a value left by earlier calls is not reported as the cause if the
    // stream fails.
    errno = 0;
    const std::string problem = WriteArtPicture(body, look, options, [&io](const char* data, size_t size) {
        io.out.write(data, static_cast<std::streamsize>(size));
        return static_cast<bool>(io.out);
    });
    io.out.flush();
    if (problem.empty() && io.out)
        return std::string();
    const int error = errno;
    // A failed stream takes precedence over a drawing problem. The system's reason from strerror
    // is added only when errno was set during the writing.
    return io.out ? problem
                  : std::string("cannot write standard output") + (error != 0 ? ": " : "") +
                        (error != 0 ? std::strerror(error) : "");
}

// Installed as the library's assertion handler. It writes to the process's standard error, since
// no CliStreams is at hand here, and it leaves out the function name.
void ReportLibraryAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                            const wxString& msg)
{
    (void)func;
    std::cerr << kProgramName << ": internal check failed: " << cond.utf8_string() << " " << msg.utf8_string()
              << " (" << file.utf8_string() << ":" << line << ")\n";
}

} // namespace

std::string FormatProgressLine(const ConversionProgress& progress, int columns)
{
    // The percentage is clamped to 0..100 for the bar only; the status text gets the raw value.
    // For example, 37 gives 7 '#' and 13 '-'.
    const int64_t percent = std::clamp<int64_t>(progress.percent, 0, 100);
    const int filled = static_cast<int>(percent * kBarWidth / 100);
    std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] ";
    line += FormatWorkingStatus(progress.percent, progress.markCount, progress.charCount).utf8_string();
    // One column is left free: writing the last column makes some terminals wrap.
    const size_t room = static_cast<size_t>(std::max(columns - 1, 1));
    // With 80 columns the line is cut to 79 bytes; a column count of 1 or less still leaves room
    // for one.
    if (line.size() > room)
        line.resize(room);
    return line;
}

int RunCli(const CliOptions& options, CliStreams& io)
{
    const Clock::time_point started = Clock::now();
    // Problems with the output options are refused, with the usage status, before the picture is
    // even opened.
    const std::string outputProblem = OutputProblem(options);
    if (!outputProblem.empty())
        return Report(io, outputProblem, kExitUsage);
    PictureOpening opening = OpenPicture(options.imagePath, io.in);
    // A picture that cannot be opened ends the run with status 1, and opening.error holds the
    // reason.
    if (!opening.picture)
        return Report(io, opening.error, kExitInputOutput);
    ArrivingPicture& picture = *opening.picture;
    // The picture has its size once opened: a size it cannot be scaled to is refused
    // before anything is decoded or written.
    const std::string cropProblem = CropProblem(picture.Image().GetSize(), options.settings.frame);
    if (!cropProblem.empty())
        return Report(io, cropProblem, kExitUsage);
    const wxString sizeProblem = FramedSizeProblem(picture.Image(), options.settings);
    if (!sizeProblem.empty())
        return Report(io, sizeProblem.utf8_string(), kExitUsage);

    // The output is opened before the conversion, so a path that cannot be written is
    // reported at once.
    const bool toStandardOutput = options.outputPath.empty() || options.outputPath == "-";
    ReplacingFile file;
    if (!toStandardOutput && !file.Open(options.outputPath))
        return Report(io, file.Error(), kExitInputOutput);

    // --box always writes text, whatever --format says. Otherwise the format comes from --format,
    // the output file's name, or whether standard output is a terminal.
    const DocumentFormat format = options.box > 0 ? DocumentFormat::Text : ChosenFormat(options, io.outIsTerminal);
    if (format == DocumentFormat::Png && toStandardOutput && io.outIsTerminal)
        return Report(io, "--format png: a picture is not written to a terminal; name a file with --output",
                      kExitUsage);
    CliObserver observer(options, format, io, started);
    // Zero workers means one per core. The same count is used again for the fitting-columns search
    // at the end.
    const int workerThreads = options.workerThreads > 0 ? options.workerThreads : AllCores();
    // Made in place: the result holds the whole text, which wxString copies rather than moves.
    const ConversionResult result = [&] {
        // A JPEG is decoded on a thread of its own while the rows already decoded are converted.
        DecodingThread decoding(picture);
        return ConvertPicture(picture.Image(), options.settings, workerThreads, observer, picture.Feed());
    }();
    // The progress line is blanked before any warning or status is written, so those start at the
    // line's beginning.
    observer.ClearProgress();
    // Called after the decoding thread was joined at the end of the lambda. The picture is then
    // released, while the load result, whose image is used for the fitting-columns search, is
    // kept.
    const PictureLoadResult loaded = picture.Finish();
    opening.picture.reset();
    // A read error found after the conversion still fails the run, and nothing is written. A
    // warning is only printed, and the run goes on.
    if (!loaded.IsOk())
        return Report(io, loaded.message.utf8_string(), kExitInputOutput);
    if (!loaded.warning.empty()) {
        io.err << kProgramName << ": warning: " << loaded.warning.utf8_string() << "\n";
        io.err.flush();
    }

    // Too-long lines are reported, but the document is still written; the exit status becomes 3 at
    // the end.
    if (result.lineTooLong) {
        io.err << result.lineTooLongMessage.utf8_string() << "\n";
        io.err.flush();
    }
    const PasteBoxes& boxes = result.boxes;
    // --box is 1-based and can be checked only now that the box count is known. Asking for box 5
    // of 3 boxes reports "--box 5: the art has 3 boxes".
    if (options.box > static_cast<long>(boxes.Count())) {
        return Report(io,
                      "--box " + std::to_string(options.box) + ": the art has " + std::to_string(boxes.Count()) +
                          (boxes.Count() == 1 ? " box" : " boxes"),
                      kExitUsage);
    }
    // Over-long lines count only with a paste target, and overLongLine is negative when none was
    // found.
    const bool overLong = boxes.overLongLine >= 0 && options.settings.target.limitCount > 0;

    // The document in pieces: start, body and end of the XHTML document when the body's
    // bytes are ready, or the whole document built from the text.
    const DocumentLook look = SavedDocumentLook(
        options.settings.fontProfile, options.dark.value_or(options.settings.target.darkByDefault));
    std::string whole;
    std::vector<std::string_view> pieces;
    std::string start, end;
    std::string_view body;
    // One branch fills `pieces`, except for PNG, which leaves it empty and is drawn from
    // result.text below. The views point into whole, start, end and the observer's bytes, all of
    // which live until the writing ends.
    if (options.box > 0) {
        // Box K is index K - 1. A single box is always written light, as plain text.
        whole = DocumentBytes(boxes.BoxText(static_cast<size_t>(options.box - 1)), DocumentFormat::Text,
                              DocumentLook::Light, options.description);
        pieces = {whole};
    } else if (observer.BodyBytes(result.text, body)) {
        start = DescribedPageStart(HtmlDocumentStartUtf8(kPreviewFontSize, look), options.description);
        end = DescribedPageEnd(HtmlDocumentEndUtf8(kPreviewFontSize, look), options.description);
        pieces = {start, body, end};
    } else if (format != DocumentFormat::Png) {
        whole = DocumentBytes(result.text, format, look, options.description);
        pieces = {whole};
    }
    if (format == DocumentFormat::Png) {
        // The picture's look also depends on the paste target's profile, unlike the document's
        // look above.
        const DocumentLook pictureLook =
            PictureLook(options.settings.fontProfile, options.settings.target.profile,
                        options.dark.value_or(options.settings.target.darkByDefault));
        const std::string problem =
            WritePicture(result.text, pictureLook, options.description, toStandardOutput ? nullptr : &file, io);
        if (!problem.empty())
            return Report(io, problem, kExitInputOutput);
    } else if (toStandardOutput) {
        // Every piece is written before the stream is checked once. A failure reports errno's
        // reason when one was set.
        errno = 0;
        for (const std::string_view piece : pieces)
            io.out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        io.out.flush();
        if (!io.out) {
            const int error = errno;
            return Report(io, std::string("cannot write standard output") + (error != 0 ? ": " : "") +
                                  (error != 0 ? std::strerror(error) : ""),
                          kExitInputOutput);
        }
    } else {
        // A failed write returns before Commit, so Commit runs only after every piece was written
        // into the file.
        for (const std::string_view piece : pieces) {
            if (!file.Write(piece.data(), piece.size()))
                return Report(io, file.Error(), kExitInputOutput);
        }
        if (!file.Commit())
            return Report(io, file.Error(), kExitInputOutput);
    }

    if (!options.quiet) {
        std::string status = FormatFinishedStatus(result.markCount, result.charCount).utf8_string();
        // The box count is added to the status line only when a paste target is set.
        if (options.settings.target.limitCount > 0)
            status += " " + FormatBoxCount(boxes.Count(), options.settings.target).utf8_string();
        io.err << status << "\n";
        io.err.flush();
    }
    if (overLong) {
        // Only when a line is over long is LargestFittingColumns run on the loaded image, to name
        // a width that would fit.
        const int columns = LargestFittingColumns(loaded.image, options.settings, workerThreads);
        io.err << kProgramName << ": "
               << FormatOverLongLine(boxes, options.settings.target, columns).utf8_string() << "\n";
        io.err.flush();
    }
    // Either kind of too-long line gives status 3, even though the document was written.
    return result.lineTooLong || overLong ? kExitLineTooLong : kExitSuccess;
}

int RunCommandLine(const std::vector<std::string>& args, CliStreams& io)
{
    const ParsedCommandLine parsed = ParseCommandLine(args);
    switch (parsed.action) {
    // Help and version go to standard output, and a failed write there gives status 1.
    case CommandAction::ShowHelp:
        io.out << UsageText();
        io.out.flush();
        return io.out ? kExitSuccess : kExitInputOutput;
    case CommandAction::ShowVersion:
        io.out << VersionText();
        io.out.flush();
        return io.out ? kExitSuccess : kExitInputOutput;
    case CommandAction::UsageError:
        // A usage error points to the help, for example "...; see 'krevoimg-cli --help'".
        return Report(io, parsed.error + "; see '" + kProgramName + " --help'", kExitUsage);
    case CommandAction::Run:
        break;
    }
    // Several pictures, a list or a folder go to the batch run, which calls RunCli once per
    // picture.
    if (IsBatch(parsed.options))
        return RunBatch(parsed.options, io, RunCli);
    return RunCli(parsed.options, io);
}

int CliMain(int argc, char** argv)
{
    // Only the base library is started: pictures need no display.
    wxInitializer initializer;
    // Without the library nothing can be read, so this is reported as an input/output failure.
    if (!initializer.IsOk()) {
        std::cerr << kProgramName << ": cannot initialise the wxWidgets library\n";
        return kExitInputOutput;
    }
    wxSetAssertHandler(ReportLibraryAssertion);
    // Every image handler is registered before any picture is opened, so any of their formats can
    // be read.
    wxInitAllImageHandlers();

    // Skips argv[0] when there is one; an empty argv gives no arguments.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CliStreams io{std::cin, std::cout, std::cerr};
    io.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    io.outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    // The width is read from standard error, where the progress line goes. When the call fails or
    // reports 0 columns, the default of 80 stays.
    struct winsize size {};
    if (io.errIsTerminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        io.terminalColumns = size.ws_col;
    return RunCommandLine(args, io);
}
