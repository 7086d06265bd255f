// The summary reports of the analyses: the time-weighted average, the
// extremes of the moving window and the whole-data-set average, each a page
// of label lines with blank filler.
#include <cmath>
#include <string>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/reading_pictures.h"
#include "printing/analysis_reports.h"
#include "printing/page_control.h"
#include "printing/report_lines.h"
#include "printing/summary_lines.h"

namespace qm {
namespace {

// One extreme of the moving window: its title, the window's length, the
// time of the window's end, its average and how many later windows tied.
void WindowExtremeBlock(const ReportRun& run, int extremeMessage, const std::string& windowTimeText,
                        const std::string& extremeTimeText, int extremeCount) {
  const DataSet& d = run.data;
  PrintTitle(run, Bracketed(run.message(extremeMessage) + " " + run.message(159)));
  HeadingLine(run, d.shortDurationHeading);
  LabelLine(run, run.message(161), windowTimeText, Filler::Spaced);
  LabelLine(run, run.message(160), extremeTimeText, Filler::Spaced);
  AverageLine(run, run.analysis.resultValue);
  LabelLine(run, run.message(162), ShortForm(extremeCount), Filler::Spaced);
  if (d.overRangeFlag) SkippedShareLine(run, run.analysis.skippedPercentText);
}

std::string EndTimeText(const DataSet& d, int endIndex) {
  return FormatDuration(d, static_cast<float>(static_cast<double>(endIndex) * d.intervalTicks)).shortDurationText;
}

}  // namespace

void PrintTimeWeightedAverage(const ReportRun& run) {
  const DataSet& d = run.data;
  ReportState& r = run.report;
  const AnalysisResults& a = run.analysis;
  run.screen.clear();
  if (r.printerOutput) ReservePageLines(run, 9, 0);
  r.reportTitle = Bracketed(run.message(151));
  PrintTitle(run, r.reportTitle);
  HeadingLine(run, d.shortDurationHeading);
  LabelLine(run, run.message(152), run.range.periodText, Filler::Spaced);
  LabelLine(run, run.message(153), a.windowStartText + " - " + a.windowEndText, Filler::Spaced);
  AverageLine(run, a.resultValue);
  // With over-range readings marked the share line ends the report; the
  // note on a window cut at the last reading comes only without it.
  if (d.overRangeFlag) {
    SkippedShareLine(run, a.skippedPercentText);
  } else if (!a.endInside) {
    SpanEndNote(run);
  }
}

void PrintWindowExtremes(const ReportRun& run) {
  const DataSet& d = run.data;
  ReportState& r = run.report;
  AnalysisResults& a = run.analysis;
  if (r.printerOutput) ReservePageLines(run, 15, 0);
  r.reportTitle = Bracketed(run.message(159));
  const std::string windowTimeText = FormatDuration(d, static_cast<float>(a.windowTicks)).shortDurationText;
  // The share of readings left out over the span, its last reading included.
  const double spanLength = 1 + run.range.windowEnd - run.range.windowStart;
  a.skippedPercentText = ShortForm(NearestWhole(a.skippedCount / spanLength * 100));
  // The same arithmetic as the table's values, so that the table finds them.
  a.minAverage = AverageValue(a.minSum, a.windowLength, d.unitsPerCount);
  a.maxAverage = AverageValue(a.maxSum, a.windowLength, d.unitsPerCount);

  const std::string minTime = EndTimeText(d, a.minEnd);
  a.resultValue = a.minAverage;
  run.screen.clear();
  WindowExtremeBlock(run, 103, windowTimeText, minTime, a.minTies);

  const std::string maxTime = EndTimeText(d, a.maxEnd);
  a.resultValue = a.maxAverage;
  BlankLine(run);
  WindowExtremeBlock(run, 104, windowTimeText, maxTime, a.maxTies);

  // Notes to the operator, on the screen even while printing.
  run.screen.noteLine({});
  run.screen.noteLine(run.message(105));
  run.screen.noteLine(run.message(106));
  run.screen.noteLine(run.message(107));
}

void PrintWholeDataSetAverage(const ReportRun& run) {
  const DataSet& d = run.data;
  ReportState& r = run.report;
  run.screen.clear();
  if (r.printerOutput) ReservePageLines(run, 6, 0);
  r.reportTitle = Bracketed(run.message(167));
  PrintTitle(run, r.reportTitle);
  HeadingLine(run, d.durationHeading);
  LabelLine(run, run.message(153), d.timeText3, Filler::Spaced);
  LabelLine(run, run.message(142), ShortForm(d.readingCount), Filler::Spaced);
  AverageLine(run, run.analysis.resultValue);
  if (d.overRangeFlag) SkippedShareLine(run, run.analysis.skippedPercentText);
}

}  // namespace qm
