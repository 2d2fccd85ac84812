// The grid walk with rows fitted on several threads and assembled in order, for hosts
// whose settings stay fixed during a run. Gives the same text and counts as the
// cell-by-cell walk.
#pragma once

#include "engine/cell_source.h"
#include "engine/conversion_run.h"

// Appends every row of `cells` to conversionSettings.outputText (rows closed with
// RowEnd, stopping after a row that sets the stop flag) and updates the counts.
void RunRowsInParallel(const CellSource& cells, const ConversionOptions& options, ConversionHost& host);
