#include "ui/preview_zoom.h"

#include <algorithm>
#include <iterator>

namespace {
// Zooms this close to a step count as the step: the web view keeps its zoom with less
// precision than a double.
constexpr double kSameZoom = 0.005;
} // namespace

double FitZoom(double pageWidth, double pageHeight, int paneWidth, int paneHeight)
{
    if (!(pageWidth > 0) || !(pageHeight > 0) || paneWidth <= 0 || paneHeight <= 0)
        return kPreviewZoomReset;
    const double fit = std::min(paneWidth / pageWidth, paneHeight / pageHeight);
    return std::clamp(fit, *std::begin(kPreviewZoomSteps), kPreviewZoomReset);
}

double ZoomedIn(double zoom)
{
    for (double step : kPreviewZoomSteps) {
        if (step > zoom + kSameZoom)
            return step;
    }
    return *std::rbegin(kPreviewZoomSteps);
}

double ZoomedOut(double zoom)
{
    for (auto step = std::rbegin(kPreviewZoomSteps); step != std::rend(kPreviewZoomSteps); ++step) {
        if (*step < zoom - kSameZoom)
            return *step;
    }
    return *std::begin(kPreviewZoomSteps);
}
