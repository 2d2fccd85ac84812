// Text art as a reader sees it: the grey drawing and where its text grid lies on it, with
// how far each row's ink reaches out of its own line box.
#pragma once

#include <vector>

#include "grey_image.h"
#include "render_profiles.h"

// Ink outside a row's line box, in whole pixels: above its top and below its bottom.
struct RowReach {
    int up = 0;
    int down = 0;
};

struct RenderedArt {
    GreyImage page;      // the whole drawing in grey (0 black .. 255 white)
    double left = 0;     // left edge of the first base character
    double top = 0;      // top of the first line box
    double pitch = 0;    // from one line box to the next (the line height)
    double advance = 0;  // of the base character
    std::vector<RowReach> rows;
};

// How far the ink of one row reaches out of its line box [boxTop, boxTop + boxHeight),
// looking only at image rows [bandTop, bandBottom) (where no other row's ink lies). A pixel
// is ink when it is at least a quarter of the way from `background` to `text` grey.
RowReach InkReach(const GreyImage& image, int boxTop, int boxHeight, int bandTop, int bandBottom, double background,
                  double text);
