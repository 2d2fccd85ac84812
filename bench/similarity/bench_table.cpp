#include "bench_table.h"

#include <cstdio>

namespace {
struct Mean {
    size_t count = 0;
    double ssim = 0, correlation = 0, characters = 0, perLine = 0, microsPerCell = 0;

    void Add(const PictureFigures& p)
    {
        if (!p.ok)
            return;
        ++count;
        ssim += p.ssim;
        correlation += p.correlation;
        characters += static_cast<double>(p.characters);
        perLine += p.lines ? static_cast<double>(p.characters) / static_cast<double>(p.lines) : 0;
        microsPerCell += p.cells ? p.seconds * 1e6 / static_cast<double>(p.cells) : 0;
    }
};

std::string Row(const std::string& set, const std::string& name, double ssim, double correlation,
                double characters, double perLine, double microsPerCell)
{
    char line[200];
    std::snprintf(line, sizeof line, "  %-10s %-16s %7.4f %7.4f %10.0f %8.1f %8.3f\n", set.c_str(), name.c_str(),
                  ssim, correlation, characters, perLine, microsPerCell);
    return line;
}

std::string MeanRow(const std::string& set, const Mean& m)
{
    const double n = m.count ? static_cast<double>(m.count) : 1;
    return Row(set, "mean (" + std::to_string(m.count) + ")", m.ssim / n, m.correlation / n, m.characters / n,
               m.perLine / n, m.microsPerCell / n);
}

std::vector<std::string> Sets(const ModeFigures& mode)
{
    std::vector<std::string> sets;
    for (const PictureFigures& p : mode.pictures) {
        bool seen = false;
        for (const std::string& s : sets)
            seen = seen || s == p.set;
        if (!seen)
            sets.push_back(p.set);
    }
    return sets;
}

const char kHeader[] = "  set        picture             SSIM    corr      chars  ch/line  us/cell\n";
} // namespace

void PrintModeTable(std::ostream& out, const ModeFigures& mode)
{
    out << "mode " << mode.name << " (" << (mode.args.empty() ? "no extra arguments" : mode.args) << ")\n"
        << kHeader;
    for (const PictureFigures& p : mode.pictures) {
        if (!p.ok) {
            out << "  " << p.set << " " << p.picture << ": " << p.problem << "\n";
            continue;
        }
        out << Row(p.set, p.picture, p.ssim, p.correlation, static_cast<double>(p.characters),
                   p.lines ? static_cast<double>(p.characters) / static_cast<double>(p.lines) : 0,
                   p.cells ? p.seconds * 1e6 / static_cast<double>(p.cells) : 0);
    }
    Mean all;
    for (const std::string& set : Sets(mode)) {
        Mean m;
        for (const PictureFigures& p : mode.pictures) {
            if (p.set == set)
                m.Add(p);
        }
        out << MeanRow(set, m);
    }
    for (const PictureFigures& p : mode.pictures)
        all.Add(p);
    out << MeanRow("all", all) << "\n";
}

void PrintSummary(std::ostream& out, const std::vector<ModeFigures>& modes)
{
    out << "means per mode and set\n  mode       set                 SSIM    corr      chars  ch/line  us/cell\n";
    for (const ModeFigures& mode : modes) {
        for (const std::string& set : Sets(mode)) {
            Mean m;
            for (const PictureFigures& p : mode.pictures) {
                if (p.set == set)
                    m.Add(p);
            }
            const double n = m.count ? static_cast<double>(m.count) : 1;
            out << Row(mode.name, set, m.ssim / n, m.correlation / n, m.characters / n, m.perLine / n,
                       m.microsPerCell / n);
        }
    }
}
