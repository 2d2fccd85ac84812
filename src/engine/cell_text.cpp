#include "engine/cell_text.h"

const wchar_t kTopEdgeSuffix[3] = {L'\u033F', L'\u0308', L'\u033F'};

bool TopRowIsDark(const unsigned char* topLeft)
{
    int dark = 0;
    for (int x = 0; x < kCellSize; ++x)
        dark += topLeft[3 * x] < 255 ? 1 : 0;
    return dark > kCellSize / 2.3;
}

size_t BuildSolidCellText(wchar_t fillChar, int tintThreshold, bool secondPass, wchar_t* out)
{
    static const unsigned char black[kCellSize * kCellSize * 3] = {};
    size_t length = FitCellPixels(black, kCellSize * 3, fillChar, tintThreshold, secondPass, out);
    for (wchar_t mark : kTopEdgeSuffix)
        out[length++] = mark;
    return length;
}

size_t FittedCellText(const unsigned char* topLeft, size_t stride, wchar_t fillChar, int tintThreshold,
                      bool secondPass, wchar_t* out)
{
    size_t length = FitCellPixels(topLeft, stride, fillChar, tintThreshold, secondPass, out);
    if (TopRowIsDark(topLeft)) {
        for (wchar_t mark : kTopEdgeSuffix)
            out[length++] = mark;
    }
    return length;
}
