#include "art_score.h"

#include <algorithm>
#include <cmath>

#include "gaussian_blur.h"
#include "similarity_measures.h"

namespace {
constexpr int kCellSize = 20;
}

int CellGrid::Columns(int pictureWidth) const
{
    return (pictureWidth + 2 * margin + stepX - 1) / stepX;
}

int CellGrid::Rows(int pictureHeight) const
{
    return (pictureHeight + margin + stepY - 1) / stepY;
}

GreyImage CellArea(const GreyImage& picture, const CellGrid& grid, int columns, int rows)
{
    const int left = kCellSize / 2 - grid.stepX / 2 - grid.margin;
    const int top = kCellSize / 2 - grid.stepY / 2;
    return WhiteWindow(picture, left, top, columns * grid.stepX, rows * grid.stepY);
}

ArtScore ScoreArt(const GreyImage& picture, const CellGrid& grid, int columns, int rows, const GreyImage& art,
                  int lineHeight)
{
    const double sigma = kViewingBlurLines * lineHeight;
    const int width = std::max(8, static_cast<int>(std::lround(art.width / sigma)));
    const int height = std::max(8, static_cast<int>(std::lround(art.height / sigma)));
    const GreyImage reference = ScaleTo(CellArea(picture, grid, columns, rows), art.width, art.height);
    const GreyImage seenReference = ScaleTo(GaussianBlur(reference, sigma), width, height);
    const GreyImage seenArt = ScaleTo(GaussianBlur(art, sigma), width, height);
    ArtScore score;
    score.ssim = MeanSsim(seenReference, seenArt);
    score.correlation = Correlation(seenReference, seenArt);
    return score;
}
