// The similarity benchmark's figures and how they are printed: per profile and mode a row
// per picture, mean rows per picture set, and a summary of all profiles and modes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct PictureFigures {
    std::string set;     // "nature", "skimage", "line-art", ...
    std::string picture; // file name without ".png"
    bool ok = false;     // false: the converter or the drawing failed (`problem` says why)
    std::string problem;
    double ssim = 0;
    double flatSsim = 0;   // SSIM of a flat field of the drawing's mean grey
    size_t characters = 0; // code points of the art's rows, marks included
    size_t rows = 0;
    size_t cells = 0; // rows x grid columns
    double seconds = 0;
    int reachUp = 0;   // most pixels a row's ink reaches above its line box
    int reachDown = 0; // ... and below it
    size_t rowsReaching = 0; // rows whose ink reaches more than 2 px out of their line box
    size_t boxes = 0;
    size_t boxesOverLimit = 0;
    double largestShare = 0; // the fullest box's count over the place's limit (the tightest limit)
    int mostMarks = 0;       // most marks on one base character
    double aspect = 0;       // the drawn grid's height / width over the picture region's (1: true to the picture)
};

struct ModeFigures {
    std::string profile;
    std::string name;
    std::string args;
    bool pasted = false; // boxes for a paste target
    std::vector<PictureFigures> pictures;
};

void PrintModeTable(std::ostream& out, const ModeFigures& mode);
// One line per profile, mode and set with the means (reach and marks: the most).
void PrintSummary(std::ostream& out, const std::vector<ModeFigures>& modes);
