// Grey levels of pixels: the luminance that Black and white splits at, the threshold it
// picks by itself, and the darkness that Photo aims its marks at.
#pragma once

#include <cstdint>

#include <wx/image.h>

// 1000 times the luminance 0.299 R + 0.587 G + 0.114 B: 0 (black) to 255000 (white).
inline int32_t LuminanceThousandths(const unsigned char* rgb)
{
    return 299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2];
}

// The luminance below which Black and white turns a pixel black, in thousandths, for a
// threshold in percent of full white.
int32_t LuminanceLimitForPercent(int percent);

// The threshold that splits the picture's luminance histogram into two classes of the
// least spread (Otsu's method), as a luminance limit in thousandths. Pixels of `image`
// (opaque RGB) are read in full.
int32_t AutomaticLuminanceLimit(const wxImage& image);

// The same limit in percent of full white, rounded, for showing.
int PercentForLuminanceLimit(int32_t limit);

// The darkness Photo aims at for a luminance in thousandths: (1 - L/255)^1.5, from 0
// (white) to 1 (black); inverted, (L/255)^1.5.
class DarknessTable {
public:
    explicit DarknessTable(bool invert);
    float operator()(int32_t luminanceThousandths) const { return m_values[luminanceThousandths >> kShift]; }

private:
    static constexpr int kShift = 5;
    static constexpr int kSize = (255000 >> kShift) + 1;
    float m_values[kSize];
};
