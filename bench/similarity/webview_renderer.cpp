/*
 * Runs a snapshot program as a child process joined by two pipes and exchanges one line per
 * document with it. The constructor forks and execs the program with stdin and stdout on the
 * pipes, stderr appended to the log and FONTCONFIG_FILE set; on any failure the streams stay null
 * and Render reports it. Render writes a tab-separated request naming the document and two PNG
 * paths derived from it. It then reads an answer line of key=value words after "ok ", loads the
 * PNGs and measures each row's ink on the spread image. Layout summarises the advance and pitch
 * ranges gathered across calls; the destructor closes the request stream, waits about five
 * seconds, then sends SIGTERM.
 */
#include "webview_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Splits the answer on whitespace and keeps only words containing '='; the key is what comes
// before the first '=', and a repeated key keeps its last value; e.g. "ok left=8 top=3" gives
// left→8 and top→3, while "ok" is dropped.
std::map<std::string, std::string> Fields(const std::string& answer)
{
    std::map<std::string, std::string> fields;
    std::istringstream words(answer);
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return fields;
}

// An absent key gives NaN, which callers can tell apart from zero; strtod gives 0 for a value that
// is not a number.
double Number(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? NAN : std::strtod(found->second.c_str(), nullptr);
}
} // namespace

WebViewRenderer::WebViewRenderer(const std::string& program, const std::string& fontConfig, const std::string& log)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0)
        return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    m_child = fork();
    // In the child, stdin and stdout go onto the pipe ends and all four original descriptors are
    // closed, so the child keeps no copy of the request pipe's write end; otherwise it would never
    // see end of input.
    if (m_child == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        const int logFile = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (logFile >= 0)
            dup2(logFile, STDERR_FILENO);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        setenv("FONTCONFIG_FILE", fontConfig.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit skips the parent's atexit handlers and the stdio
        // buffers copied by fork.
        _exit(127);
    }
    // The parent closes the child's ends whether or not fork worked; if fork failed, its own ends
    // are closed too and both streams stay null.
    close(toChild[0]);
    close(fromChild[1]);
    if (m_child < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    m_requests = fdopen(toChild[1], "w");
    m_answers = fdopen(fromChild[0], "r");
}

WebViewRenderer::~WebViewRenderer()
{
    if (m_requests)
        std::fclose(m_requests); // the program ends at the end of its requests
    if (m_answers)
        std::fclose(m_answers);
    if (m_child > 0) {
        int status = 0;
        // Polls up to 50 times, 0.1 s apart, giving the child about five seconds to exit on its
        // own before it is sent SIGTERM and waited for.
        for (int i = 0; i < 50 && waitpid(m_child, &status, WNOHANG) == 0; ++i)
            usleep(100000);
        if (waitpid(m_child, &status, WNOHANG) == 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, &status, 0);
        }
    }
}

bool WebViewRenderer::Render(const std::string& document, int rows, const RenderProfile& profile, RenderedArt& art,
                             std::string& problem)
{
    if (!m_requests || !m_answers) {
        problem = "the web view program did not start";
        return false;
    }
    // Drops everything after the last dot, or keeps the whole name when there is none; e.g.
    // "out/a.xhtml" gives "out/a-snapshot.png" and "out/a-spread.png".
    const std::string stem = document.substr(0, document.rfind('.'));
    const std::string snapshot = stem + "-snapshot.png";
    const std::string spread = stem + "-spread.png";
    std::fprintf(m_requests, "%s\t%s\t%s\n", document.c_str(), snapshot.c_str(), spread.c_str());
    // Flushed so the request reaches the child before this side blocks on its answer.
    std::fflush(m_requests);
    char buffer[4096];
    // Blocks until the child writes a line; end of stream means the child has gone.
    if (!std::fgets(buffer, sizeof buffer, m_answers)) {
        problem = "the web view program ended";
        return false;
    }
    std::string answer = buffer;
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    // Any answer not starting with "ok " is the child's own account of the failure, passed up as
    // the problem.
    if (answer.compare(0, 3, "ok ") != 0) {
        problem = answer;
        return false;
    }
    const auto fields = Fields(answer);
    if (fields.count("uniform") && fields.at("uniform") != "1")
        std::fprintf(stderr, "note: the lines of %s do not stand evenly apart; the text grid is taken from the "
                             "first and the last\n", document.c_str());
    art.left = Number(fields, "left");
    art.top = Number(fields, "top");
    art.pitch = Number(fields, "pitch");
    art.advance = Number(fields, "advance");
    m_fontPixels = Number(fields, "font_size");
    // Widens the least and most values reported by Layout; the {1e9, 0} start lets the first
    // document set both ends.
    m_advance[0] = std::min(m_advance[0], art.advance);
    m_advance[1] = std::max(m_advance[1], art.advance);
    m_pitch[0] = std::min(m_pitch[0], art.pitch);
    m_pitch[1] = std::max(m_pitch[1], art.pitch);
    const double spreadTop = Number(fields, "spread_top");
    const double spreadPitch = Number(fields, "spread_pitch");
    art.page = ReadGreyPng(snapshot);
    const GreyImage spreadPage = ReadGreyPng(spread);
    // A zero-width image counts as no snapshot; a missing spread_pitch fails here too, because the
    // rows could not be placed without it.
    if (art.page.width == 0 || spreadPage.width == 0 || std::isnan(spreadPitch)) {
        problem = "no snapshot of " + document;
        return false;
    }
    art.rows.clear();
    const int boxHeight = static_cast<int>(std::lround(art.pitch));
    // Each box starts at spreadTop + row * spreadPitch on the spread image, and the search extends
    // half the gap between spreadPitch and the line pitch on each side; e.g. spreadTop 10,
    // spreadPitch 60, pitch 20 and row 1 give a box at 70 and a search over 50..110.
    for (int row = 0; row < rows; ++row) {
        const double boxTop = spreadTop + row * spreadPitch;
        const double margin = (spreadPitch - art.pitch) / 2;
        art.rows.push_back(InkReach(spreadPage, static_cast<int>(std::lround(boxTop)), boxHeight,
                                    static_cast<int>(std::lround(boxTop - margin)),
                                    static_cast<int>(std::lround(boxTop + art.pitch + margin)),
                                    profile.background.Luma(), profile.text.Luma()));
    }
    return true;
}

std::string WebViewRenderer::Layout() const
{
    // The most advance stays 0 until a document with a positive advance has been drawn.
    if (m_advance[1] == 0)
        return "nothing drawn";
    // Prints one value when least and most agree, otherwise "least..most"; e.g. {4, 4.5} gives
    // "4..4.5".
    const auto range = [](const double (&r)[2]) {
        std::ostringstream text;
        text << r[0];
        if (r[1] != r[0])
            text << ".." << r[1];
        return text.str();
    };
    std::ostringstream text;
    text << "base character advance " << range(m_advance) << " px, line boxes " << range(m_pitch) << " px, font "
         << m_fontPixels << " px";
    return text.str();
}
