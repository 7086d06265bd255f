#pragma once
// The reports of the analyses: the table and the chart of averaged readings,
// and the summary reports of the time-weighted average, the moving-window
// extremes and the whole-data-set average. Each is written once, through the
// output channel, to the screen or the printer.
namespace qm {

struct Program;

// The table of averages over p.range (window and period); stops at the stop key of a screen pause.
void PrintTable(Program& p);
void TableHeading(Program& p);
// The point or bar chart over p.range.
void PrintChart(Program& p);

void PrintTimeWeightedAverage(Program& p);
void PrintWindowExtremes(Program& p);
void PrintWholeDataSetAverage(Program& p);

}  // namespace qm
