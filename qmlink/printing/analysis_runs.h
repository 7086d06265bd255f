#pragma once
// The reports of the analyses once their questions are answered: the analysis
// computed into the run's results and its report printed, as the screens do
// it after asking and as a program without a screen does it from its options.
#include <functional>

#include "printing/report_run.h"

namespace qm {

enum class ChartKind { Bars, Points };

// The table of averages over run.range (its period and span).
void RunTable(ReportRun& run);
// The chart of `kind` over run.range, on the data set's chart scale.
void RunChart(ReportRun& run, ChartKind kind);
void RunWholeDataSetAverage(ReportRun& run);
// The time-weighted average over run.range (its reference period and span).
void RunTimeWeightedAverage(ReportRun& run);
// The window of `windowLength` readings slid over run.range's span; the
// extremes are marked in `data` (the run's data set) for a table that
// follows. False, with nothing printed, when `stopRequested` said stop.
bool RunWindowExtremes(ReportRun& run, DataSet& data, int windowLength, const std::function<bool()>& stopRequested);

}  // namespace qm
