/*
 * Formats benchmark figures as fixed-width text tables. Mean collects figures from successful
 * pictures, summing those that are averaged and keeping the maximum for reach, marks and the
 * fullest share; Row divides the sums by the count when it prints. PrintModeTable prints a row per
 * picture followed by a mean row per set, in the order each set first appears, and PrintSummary
 * prints only the set means, grouped by profile.
 */
#include "bench_table.h"

#include <algorithm>
#include <cstdio>

namespace {
struct Mean {
    size_t count = 0;
    double ssim = 0, flatSsim = 0, characters = 0, microsPerCell = 0, aspect = 0;
    int reachUp = 0, reachDown = 0, mostMarks = 0;
    size_t rows = 0, rowsReaching = 0, boxes = 0, boxesOverLimit = 0;
    double largestShare = 0;

    void Add(const PictureFigures& p)
    {
        // Failed pictures are left out entirely, so `count` is the number of successful pictures
        // that the sums are divided by.
        if (!p.ok)
            return;
        ++count;
        ssim += p.ssim;
        flatSsim += p.flatSsim;
        aspect += p.aspect;
        characters += static_cast<double>(p.characters);
        // Time per cell is in microseconds; a picture with no cells adds 0 but still counts toward
        // the mean.
        microsPerCell += p.cells ? p.seconds * 1e6 / static_cast<double>(p.cells) : 0;
        // Reach and marks keep the largest value over the pictures rather than a sum.
        reachUp = std::max(reachUp, p.reachUp);
        reachDown = std::max(reachDown, p.reachDown);
        mostMarks = std::max(mostMarks, p.mostMarks);
        rows += p.rows;
        rowsReaching += p.rowsReaching;
        boxes += p.boxes;
        boxesOverLimit += p.boxesOverLimit;
        largestShare = std::max(largestShare, p.largestShare);
    }
};

std::string Row(const std::string& first, const std::string& second, const Mean& m, bool pasted)
{
    // With no successful pictures the divisor is 1, so the row prints zeros instead of dividing by
    // zero.
    const double n = m.count ? static_cast<double>(m.count) : 1;
    char line[300];
    // The reaching percentage is taken over all rows of the set, not averaged per picture: 3 of 60
    // rows print as 5.0.
    int used = std::snprintf(line, sizeof line, "  %-14s %-18s %7.4f %6.3f %8.0f %8.3f %6.3f %4d/%-4d %5.1f %5d",
                             first.c_str(), second.c_str(), m.ssim / n, m.flatSsim / n, m.characters / n,
                             m.microsPerCell / n,
                             m.aspect / n, m.reachUp,
                             m.reachDown, m.rows ? 100.0 * static_cast<double>(m.rowsReaching) / static_cast<double>(m.rows) : 0,
                             m.mostMarks);
    // The box columns are appended only when the first part fit in the buffer.
    if (pasted && used > 0 && static_cast<size_t>(used) < sizeof line)
        used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " %6zu %5zu %6.2f", m.boxes,
                              m.boxesOverLimit, m.largestShare);
    return std::string(line) + "\n";
}

std::string Header(const char* first, const char* second, bool pasted)
{
    char line[300];
    // These widths follow Row's columns; a change to one needs the same change to the other.
    std::snprintf(line, sizeof line, "  %-14s %-18s %7s %6s %8s %8s %6s %9s %5s %5s%s\n", first, second, "SSIM",
                  "flat", "chars",
                  "us/cell", "aspect", "reach u/d", "%>2px", "marks", pasted ? "  boxes  over fullest" : "");
    return line;
}

std::vector<std::string> Sets(const ModeFigures& mode)
{
    std::vector<std::string> sets;
    for (const PictureFigures& p : mode.pictures) {
        // Sets keep the order in which they first appear among the pictures.
        if (std::find(sets.begin(), sets.end(), p.set) == sets.end())
            sets.push_back(p.set);
    }
    return sets;
}

Mean SetMean(const ModeFigures& mode, const std::string& set)
{
    Mean m;
    for (const PictureFigures& p : mode.pictures) {
        // An empty set name takes every picture of the mode.
        if (set.empty() || p.set == set)
            m.Add(p);
    }
    return m;
}
} // namespace

void PrintModeTable(std::ostream& out, const ModeFigures& mode)
{
    out << "profile " << mode.profile << ", mode " << mode.name << " ("
        << (mode.args.empty() ? "no extra arguments" : mode.args) << ")\n"
        << Header("set", "picture", mode.pasted);
    for (const PictureFigures& p : mode.pictures) {
        // A failed picture prints its problem in place of figures and adds nothing to its set's
        // mean.
        if (!p.ok) {
            out << "  " << p.set << " " << p.picture << ": " << p.problem << "\n";
            continue;
        }
        Mean one;
        one.Add(p);
        out << Row(p.set, p.picture, one, mode.pasted);
    }
    for (const std::string& set : Sets(mode)) {
        const Mean m = SetMean(mode, set);
        // The number in the label counts only the successful pictures.
        out << Row(set, "mean (" + std::to_string(m.count) + ")", m, mode.pasted);
    }
    out << "\n";
}

void PrintSummary(std::ostream& out, const std::vector<ModeFigures>& modes)
{
    out << "means per profile, mode and set (flat: SSIM of a flat field of the drawing's mean grey, what\n"
           "brightness alone scores; reach, marks, fullest: the most over the set; aspect: the drawn\n"
           "grid's height / width over the picture region's; %>2px: rows whose ink reaches more than 2 px into a\n"
           "neighbour's line box; over: boxes over the place's limit; fullest: the fullest box's count / the limit)\n"
        << Header("profile", "mode / set", true);
    std::string profile;
    for (const ModeFigures& mode : modes) {
        // A blank line separates runs of one profile, which groups correctly only when modes of
        // the same profile are adjacent.
        if (mode.profile != profile && !profile.empty())
            out << "\n";
        profile = mode.profile;
        for (const std::string& set : Sets(mode))
            out << Row(mode.profile, mode.name + " / " + set, SetMean(mode, set), mode.pasted);
    }
}
