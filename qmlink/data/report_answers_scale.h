#pragma once
// The chart scale and the offset judged: the two questions of the output
// actions menu whose answers change what later reports show.
#include "data/analyses.h"
#include "data/report_answers.h"
#include "records/analysis_state.h"
#include "records/dataset.h"

namespace qm {

struct ChartScaleAnswer {
  double chartLowValue = 0;  // the typed low end, display units
  ChartScaleCounts counts;
};
// The chart scale from a typed low and high end in display units, for a chart
// of chartScale positions (data/analyses.h). No scale is refused: one that
// comes to the whole range (ends of 0, or outside the readings) is the
// automatic scale, customChartScale false. Error 11 without units per count.
ChartScaleAnswer JudgeChartScale(const DataSet& d, int chartScale, double low, double high);
// Makes the scale the one later charts show and tables mark; a chosen one
// replaces the moving window's marks in the table.
void SetChartScale(DataSet& d, AnalysisResults& a, const ChartScaleAnswer& s);

// An offset in display units for ApplyOffset (data/dataset.h): refused with
// message 240 (43 standing in) when a reading could not hold it. The data set
// is not changed. Error 11 without units per count.
AnswerResult<double> JudgeOffset(const DataSet& d, double value);

}  // namespace qm
