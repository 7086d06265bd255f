#pragma once
// The reports of the analyses: the table and the chart of averaged readings,
// and the summary reports of the time-weighted average, the moving-window
// extremes and the whole-data-set average. Each is written once, through the
// output channel, to the screen or the printer.
#include "printing/report_run.h"

namespace qm {

// The table of averages over run.range (window and period); stops at the stop key of a screen pause.
void PrintTable(const ReportRun& run);
// The table's title and its two heading lines, on a clear screen and, on
// paper, kept together on a page.
void TableHeading(const ReportRun& run);
// The point or bar chart over run.range.
void PrintChart(const ReportRun& run);

void PrintTimeWeightedAverage(const ReportRun& run);
// Leaves the extremes' averages in run.analysis, where the table finds them.
void PrintWindowExtremes(const ReportRun& run);
void PrintWholeDataSetAverage(const ReportRun& run);

}  // namespace qm
