/*
 * Builds the texts the window shows when a run ends. RunStatus picks one lead sentence from the
 * outcome, then appends optional sentences in a fixed order: the Photo hint, the box count, the
 * over-long line, and the picture warning. OverLongLineSentence is used inside RunStatus and can
 * also be called on its own.
 */
#include "ui/run_report.h"

#include <wx/intl.h>

#include "status/status_text.h"

wxString RunStatus(const RunOutcome& outcome)
{
    // lineTooLong is tested before stopped, so a line too long gets the stopped text without a
    // percentage even though stopped is also set; only a user stop reports percentReached.
    wxString status = outcome.lineTooLong
                          ? FormatStoppedStatus(outcome.markCount, outcome.charCount)
                      : outcome.stopped ? FormatCancelledStatus(outcome.percentReached, outcome.markCount, outcome.charCount)
                                        : FormatFinishedStatus(outcome.markCount, outcome.charCount);
    // The hint needs a complete run; a stopped one has only a partial tally, so it is not judged.
    if (outcome.reading == PictureReading::AsDrawn && !outcome.stopped &&
        IsMostlySolid(outcome.cellTally))
        status += _(" Mostly solid: try Photo under Picture.");
    if (outcome.target.limitCount > 0)
        status += " " + FormatBoxCount(outcome.boxes.Count(), outcome.target);
    // A negative overLongLine means no line was too long, so this sentence is skipped.
    if (outcome.target.limitCount > 0 && outcome.boxes.overLongLine >= 0)
        status += " " + OverLongLineSentence(outcome.boxes, outcome.target, outcome.fittingColumns);
    if (!outcome.pictureWarning.empty())
        status += " " + outcome.pictureWarning;
    return status;
}

wxString OverLongLineSentence(const PasteBoxes& boxes, const PasteTarget& target, int columns)
{
    // The engine's words start in lower case, to follow a colon.
    wxString which = FormatWhichLineIsOverLong(boxes, target);
    which = which.Left(1).Upper() + which.Mid(1);
    // Any count of zero or less takes this branch, including the -1 that FinishedRun holds after a
    // stopped search.
    if (columns <= 0)
        return wxString::Format(_("%s; not even one character a line fits."), which);
    return wxString::Format(_("%s; every line fits at %i columns."), which, columns);
}

wxString CharactersWithMarksText(double charCount)
{
    return wxString::Format(_("%s characters with the marks"), FormatCount(charCount));
}

wxString FittingColumnsLabel(int columns)
{
    return wxString::Format(_("Use %i columns"), columns);
}
