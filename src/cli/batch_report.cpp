/*
 * Takes each worker's finished picture under one mutex and writes its lines to the error stream.
 * Each report wipes the drawn progress line, prints the picture's lines and then redraws the
 * count, so messages never run into a half-drawn line. Finish ends the progress line, or prints
 * the failure total when there is no progress line.
 */
#include "cli/batch_report.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "cli/command_line.h"
#include "common/shown_name.h"

namespace {

std::string Quoted(const std::string& name)
{
    return "'" + ShownName(name) + "'";
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

BatchReport::BatchReport(CliStreams& io, size_t total, bool quiet)
    : m_io(io), m_total(total), m_quiet(quiet), m_showProgress(io.errIsTerminal && !quiet)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    DrawProgress();
}

void BatchReport::PictureDone(const std::string& picture, const std::string& output, bool failed,
                              const std::string& messages)
{
    const std::string prefix = std::string(kProgramName) + ": ";
    std::string text;
    for (const std::string& line : LinesOf(messages)) {
        // Lines starting with the program's name are problems and are rewritten to name the
        // picture; for a failed picture, every line is treated that way. Status lines of
        // successful pictures appear only when neither the progress line nor quiet is on.
        const bool problem = line.compare(0, prefix.size(), prefix) == 0;
        if (problem || failed)
            text += prefix + Quoted(picture) + ": " + (problem ? line.substr(prefix.size()) : line) + "\n";
        else if (!m_showProgress && !m_quiet)
            text += Quoted(picture) + " -> " + Quoted(output) + ": " + line + "\n";
    }
    if (failed && text.empty())
        text = prefix + Quoted(picture) + ": failed\n";

    const std::lock_guard<std::mutex> lock(m_mutex);
    ++m_done;
    m_failed += failed ? 1 : 0;
    ClearProgress();
    m_io.err << text;
    DrawProgress();
    m_io.err.flush();
}

void BatchReport::Finish()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_showProgress)
        m_io.err << "\n";
    else if (m_failed > 0 && m_total > 1)
        m_io.err << kProgramName << ": " << m_failed << " of " << m_total << " pictures failed\n";
    m_drawnLength = 0;
    m_io.err.flush();
}

void BatchReport::DrawProgress()
{
    if (!m_showProgress)
        return;
    std::string line = std::to_string(m_done) + "/" + std::to_string(m_total) + " pictures";
    if (m_failed > 0)
        line += ", " + std::to_string(m_failed) + " failed";
    // One column is left free: writing the last column makes some terminals wrap.
    line.resize(std::min(line.size(), static_cast<size_t>(std::max(m_io.terminalColumns - 1, 1))));
    m_io.err << '\r' << line;
    // When the new line is shorter than the old one, spaces blank the leftover tail and the line
    // is written again, so the cursor ends right after it.
    if (line.size() < m_drawnLength)
        m_io.err << std::string(m_drawnLength - line.size(), ' ') << '\r' << line;
    m_drawnLength = line.size();
    m_io.err.flush();
}

void BatchReport::ClearProgress()
{
    if (m_drawnLength == 0)
        return;
    m_io.err << '\r' << std::string(m_drawnLength, ' ') << '\r';
    m_drawnLength = 0;
}
