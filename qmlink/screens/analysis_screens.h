#pragma once
// The analyses of the output actions menu: each asks for its range, computes
// over the data set in memory and has its report written; the chart scale
// screen only sets the scale for later charts and tables.
namespace qm {

struct Program;

// Each returns once its report is written. The moving window also returns
// when the operator stops it with the stop key (message 171): then nothing is
// written and analysis.windowStopped is set.
void TableReport(Program& p);
void TimeWeightedAverage(Program& p);
void MovingWindowExtremes(Program& p);
void ChartReport(Program& p);
void ChartScaleScreen(Program& p);

// The table's alternative for an empty period answer: the average of every
// reading of the data set.
void WholeDataSetAverage(Program& p);

}  // namespace qm
