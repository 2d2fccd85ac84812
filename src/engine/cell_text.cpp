#include "engine/cell_text.h"

#include "engine/image_preparation.h"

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

GridCellText WriteGridCell(const CellSource& cells, int x, int y, const CellRules& rules, CellSource::Scratch& scratch,
                       wchar_t* out, size_t& length)
{
    out[0] = rules.fill;
    length = 1;
    if (x + kCellSize > cells.Width() || y + kCellSize > cells.Height())
        return GridCellText::Written;
    size_t stride = 0;
    const unsigned char* topLeft = cells.Cell(x, y, stride, scratch);
    if (rules.speed) {
        const int kind = ClassifyCellPixels(topLeft, stride, kCellSize, kCellSize);
        if (kind == kCellBlank)
            return GridCellText::Written;
        if (kind == kCellSolid)
            return GridCellText::Solid;
    }
    length = FittedCellText(topLeft, stride, rules.fill, rules.threshold, rules.secondPass, out);
    return GridCellText::Written;
}
