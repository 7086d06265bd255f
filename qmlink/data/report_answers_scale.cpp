/*
 * Judges chart scales and offsets without changing the caller's data set; SetChartScale alone
 * stores a result, in both the analysis results and the data set.
 */
#include "data/report_answers_scale.h"

#include "data/dataset.h"
#include "platform/runtime_error.h"

namespace qm {

ChartScaleAnswer JudgeChartScale(const DataSet& d, int chartScale, double low, double high) {
  return {low, ChartScaleOf(d, chartScale, low, high)};
}

void SetChartScale(DataSet& d, AnalysisResults& a, const ChartScaleAnswer& s) {
  a.chartLowValue = s.chartLowValue;
  a.chartLowCounts = s.counts.chartLowCounts;
  a.chartHighCounts = s.counts.chartHighCounts;
  a.markLowCounts = s.counts.markLowCounts;
  a.markHighCounts = s.counts.markHighCounts;
  d.customChartScale = s.counts.customChartScale;
  // Any other scale leaves the flag as it was.
  if (s.counts.customChartScale) d.windowMarksValid = false;
}

AnswerResult<double> JudgeOffset(const DataSet& d, double value) {
  AnswerResult<double> a{value, {}};
  // Tried on a copy, so that the rule is ApplyOffset's own.
  DataSet trial = d;
  try {
    ApplyOffset(trial, value);
  } catch (const RunTimeError& e) {
    // Overflow alone becomes a refusal; other errors go on to the caller.
    if (e.number != kOverflow) throw;
    a.refusal = Refusal{240, 43};
  }
  return a;
}

}  // namespace qm
