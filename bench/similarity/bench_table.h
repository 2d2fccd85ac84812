// The similarity benchmark's figures and how they are printed: per mode a row per
// picture and mean rows per picture set and over all.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct PictureFigures {
    std::string set;     // "photos", "line-art", ...
    std::string picture; // file name without ".png"
    bool ok = false;     // false: the converter failed (`problem` says why)
    std::string problem;
    double ssim = 0;
    double correlation = 0;
    size_t characters = 0; // marks included
    size_t lines = 0;
    size_t cells = 0; // lines x columns of the grid
    double seconds = 0;
};

struct ModeFigures {
    std::string name;
    std::string args;
    std::vector<PictureFigures> pictures;
};

void PrintModeTable(std::ostream& out, const ModeFigures& mode);
// One line per mode and set with the means, for comparing modes at a glance.
void PrintSummary(std::ostream& out, const std::vector<ModeFigures>& modes);
