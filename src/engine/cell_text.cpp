/*
 * Turns each grid cell into its text: a profile fit, a best fit, or a fit of the cell's pixels
 * (split into black and white first in that reading), with three marks added when the cell's top
 * row is mostly dark. PictureRulesFor fixes a run's reading rules once from the settings and the
 * picture. GridCellWriter takes those rules and builds at most one fitting object in its
 * constructor. A walk calls BeginRow before the Write calls of that row, and TakeTally hands over
 * and clears the counts gathered since its last call.
 */
#include "engine/cell_text.h"

#include "engine/image_preparation.h"
#include "engine/tone.h"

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
    // A static zero-filled buffer is an all-black cell whose rows are one 20-pixel row apart, so
    // no picture is needed to build the solid text.
    static const unsigned char black[kCellSize * kCellSize * 3] = {};
    size_t length = FitCellPixels(black, kCellSize * 3, fillChar, tintThreshold, secondPass, out);
    // The suffix is always added here, unlike FittedCellText where it depends on the top row;
    // `out` needs room for kMaxCellTextWithSuffix characters.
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

namespace {

// Turns the cell (x, y) of `cells`, whose pixels are at `topLeft`, into pure black and
// white in `scratch`. The margin stays white, inverted or not: it is the paper.
const unsigned char* SplitIntoBlackAndWhite(const CellSource& cells, int x, int y, const unsigned char* topLeft,
                                            size_t stride, const PictureRules& rules, CellSource::Scratch& scratch)
{
    for (int row = 0; row < kCellSize; ++row) {
        const unsigned char* from = topLeft + static_cast<size_t>(row) * stride;
        unsigned char* to = scratch + row * kCellSize * 3;
        for (int column = 0; column < kCellSize; ++column, from += 3, to += 3) {
            // A pixel is black when it is on the picture and its luminance test differs from
            // invert: with limit 500, luminance 300 is black, or white when inverted.
            const bool black = cells.OnPicture(x + column, y + row) &&
                               (LuminanceThousandths(from) < rules.luminanceLimit) != rules.invert;
            // The split cell is written packed, one 20-pixel row after another, which is why Write
            // resets the stride after calling this.
            to[0] = to[1] = to[2] = black ? 0 : 255;
        }
    }
    return scratch;
}

} // namespace

PictureRules PictureRulesFor(const PictureSettings& settings, const wxImage& picture)
{
    PictureRules rules;
    rules.reading = settings.reading;
    rules.invert = settings.invert;
    // The luminance limit stays 0 for the other readings.
    if (settings.reading == PictureReading::BlackAndWhite) {
        rules.luminanceLimit = settings.threshold == kAutomaticThreshold ? AutomaticLuminanceLimit(picture)
                                                                         : LuminanceLimitForPercent(settings.threshold);
    }
    if (settings.reading == PictureReading::Photo)
        rules.markCost = MarkCostForDetail(settings.detail);
    // As drawn never gets a profile and always uses the footprint fit, even when a font profile is
    // set.
    if (settings.fontProfile && settings.reading != PictureReading::AsDrawn) {
        rules.profile = &MeasuredProfile(*settings.fontProfile);
        rules.steps = CellStepsFor(settings);
        rules.mostMarks = MostMarksOnABase(*settings.fontProfile);
        // Black and white keeps its marks where the picture is black: every mark that helps.
        if (settings.reading == PictureReading::BlackAndWhite)
            rules.markCost = MarkCostForDetail(kDetailRange.maximum);
    }
    return rules;
}

int PictureRowsOfACellRow(const PictureRules& rules)
{
    if (rules.profile == nullptr)
        return kCellSize;
    // The max keeps a row reading at least its own 20 picture rows even when the profile's fit
    // reads fewer.
    return std::max(kCellSize, ProfileFitRowsRead(rules.steps, *rules.profile));
}

GridCellWriter::GridCellWriter(const CellSource& cells, const PictureRules& rules) : m_cells(cells), m_rules(rules)
{
    // A profile takes precedence over Photo's best fit, so at most one fitter exists; As drawn,
    // and Black and white without a profile, use neither.
    if (rules.profile != nullptr) {
        ProfileFitTone tone;
        tone.invert = rules.invert;
        tone.blackAndWhite = rules.reading == PictureReading::BlackAndWhite;
        tone.luminanceLimit = rules.luminanceLimit;
        m_profileFit =
            std::make_unique<ProfileFitRows>(cells, rules.steps, *rules.profile, tone, rules.markCost, rules.mostMarks,
                                             rules.lineTarget);
    } else if (rules.reading == PictureReading::Photo) {
        m_bestFit = std::make_unique<BestFitRows>(cells, rules.invert, rules.markCost);
    }
}

void GridCellWriter::BeginRow(int y)
{
    if (m_bestFit)
        m_bestFit->BeginRow(y);
    if (m_profileFit)
        m_profileFit->BeginRow(y);
}

GridCellText GridCellWriter::Write(int x, int y, const CellRules& rules, wchar_t* out, size_t& length)
{
    out[0] = rules.fill;
    length = 1;
    // Fitted in the profile's font, every cell of the grid shows its part of the picture.
    if (m_profileFit) {
        // Unlike the other readings, a cell reaching past the picture's edge is fitted and counted
        // here, and no cell is ever counted solid.
        m_tally.cells += 1;
        length = m_profileFit->FitCell(x, rules.fill, out);
        return GridCellText::Written;
    }
    // Such a cell keeps the fill character set above and is not counted: with width 50, the cells
    // at x = 0 and 20 are whole, while x = 40 reaches 60 and stays the fill alone.
    if (x + kCellSize > m_cells.Width() || y + kCellSize > m_cells.Height())
        return GridCellText::Written;
    m_tally.cells += 1;
    if (m_bestFit) {
        length = m_bestFit->FitCell(x, rules.fill, out);
        return GridCellText::Written;
    }
    size_t stride = 0;
    const unsigned char* topLeft = m_cells.Cell(x, y, stride, m_scratch);
    if (m_rules.reading == PictureReading::BlackAndWhite) {
        topLeft = SplitIntoBlackAndWhite(m_cells, x, y, topLeft, stride, m_rules, m_scratch);
        stride = kCellSize * 3;
    }
    // The pixel test runs only when speed mode or solid counting needs it; otherwise kCellMixed
    // makes both following branches do nothing.
    const int kind = rules.speed || m_rules.countSolidCells ? ClassifyCellPixels(topLeft, stride, kCellSize, kCellSize)
                                                            : kCellMixed;
    // Counted before the speed check, so a dark cell counts whether or not speed mode is on.
    if (m_rules.countSolidCells && kind == kCellSolid)
        m_tally.solidCells += 1;
    if (rules.speed) {
        if (kind == kCellBlank)
            return GridCellText::Written;
        if (kind == kCellSolid)
            return GridCellText::Solid;
    }
    length = FittedCellText(topLeft, stride, rules.fill, rules.threshold, rules.secondPass, out);
    return GridCellText::Written;
}

CellTally GridCellWriter::TakeTally()
{
    // Copy, then reset, so each row's counts are added to the run's tally once.
    const CellTally taken = m_tally;
    m_tally = CellTally();
    return taken;
}
