#pragma once
// The reports of the analyses (printing/analysis_reports.h) on the program's
// output, with the console as their screen.
#include "printing/analysis_reports.h"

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
