// The grid walk with rows fitted on several threads and assembled in order, for hosts
// whose settings stay fixed during a run. Gives the same text and counts as the
// cell-by-cell walk.
#pragma once

#include "engine/cell_source.h"
#include "engine/cell_text.h"
#include "engine/conversion_host.h"
#include "common/row_feed.h"
#include "engine/run_state.h"

// Appends every row of `cells` to the output text of `state` (rows closed with
// RowEnd, stopping after a row that sets the stop flag) and updates the counts.
// With `arriving`, a row of cells is fitted only once the feed has announced the picture
// rows it reads (`cells` has no top margin); a failed feed ends the run early.
void RunRowsInParallel(const CellSource& cells, const PictureRules& rules, const ConversionOptions& options,
                       ConversionHost& host, RunState& state, RowFeed* arriving = nullptr);
