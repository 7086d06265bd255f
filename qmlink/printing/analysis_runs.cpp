#include "printing/analysis_runs.h"

#include <cmath>
#include <string>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/dataset.h"
#include "data/reading_pictures.h"
#include "printing/analysis_reports.h"
#include "printing/report_lines.h"

namespace qm {
namespace {

std::string ShortDuration(const DataSet& d, double ticks) {
  return FormatDuration(d, static_cast<float>(ticks)).shortDurationText;
}

void KeepAverage(AnalysisResults& a, const AverageResult& r) {
  a.resultValue = r.resultValue;
  a.skippedCount = r.skippedCount;
  a.skippedPercentText = ShortForm(r.skippedPercent);
}

}  // namespace

void RunTable(ReportRun& run) {
  run.report.reportTitle = Bracketed(run.message(87));
  PrintTable(run);
}

void RunChart(ReportRun& run, ChartKind kind) {
  run.analysis.pointChart = kind == ChartKind::Points;
  run.analysis.barChart = kind == ChartKind::Bars;
  PrintChart(run);
}

void RunWholeDataSetAverage(ReportRun& run) {
  KeepAverage(run.analysis, WholeDataSetAverageOf(run.data));
  PrintWholeDataSetAverage(run);
}

void RunTimeWeightedAverage(ReportRun& run) {
  RangeSelection& r = run.range;
  AnalysisResults& a = run.analysis;
  const DataSet& d = run.data;
  a.windowStartText = ShortDuration(d, r.windowStart * d.intervalTicks);
  const TimeWeightedResult w = TimeWeightedAverageOf(d, r.windowStart, r.windowEnd, r.period);
  a.endInside = w.endInside;
  a.windowEndText = ShortDuration(d, w.endInside ? r.windowEnd * d.intervalTicks : d.totalTicks);
  // The report and a table after it end with the span's last reading.
  r.windowEnd = w.spanEnd;
  KeepAverage(a, w);
  run.report.reportTitle = Bracketed(run.message(151));
  PrintTimeWeightedAverage(run);
}

bool RunWindowExtremes(ReportRun& run, DataSet& data, int windowLength, const std::function<bool()>& stopRequested) {
  AnalysisResults& a = run.analysis;
  const RangeSelection& r = run.range;
  // Marks of earlier extremes or of a chart scale no longer hold.
  ClearAnalysisMarks(data);
  a.windowLength = windowLength;
  a.windowTicks = static_cast<double>(windowLength) * data.intervalTicks;
  // The slide stops before an index past the span's end (3.8 ends with reading
  // 3), where the table and the chart stop too.
  const WindowExtremes w = MovingWindowExtremesOf(data, windowLength, static_cast<int>(NearestWhole(r.windowStart)),
                                                  static_cast<int>(std::floor(r.windowEnd)), stopRequested);
  if (w.stopped) return false;
  a.maxSum = w.maxSum, a.minSum = w.minSum;
  a.maxEnd = w.maxEnd, a.minEnd = w.minEnd;
  a.maxTies = w.maxTies, a.minTies = w.minTies;
  a.maxAverage = w.maxAverage, a.minAverage = w.minAverage;
  a.skippedCount = w.skippedCount;
  // Without a valid window there is nothing for the table to mark.
  data.windowMarksValid = w.anyValid;
  run.report.reportTitle = Bracketed(run.message(159));
  PrintWindowExtremes(run);
  return true;
}

}  // namespace qm
