// The summary reports of the analyses: the time-weighted average, the
// extremes of the moving window and the whole-data-set average, each a page
// of label lines with blank filler.
#include <cmath>
#include <string>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/reading_pictures.h"
#include "reports/analysis_reports.h"
#include "reports/report_engine.h"
#include "ui/console.h"

namespace qm {
namespace {

// One extreme of the moving window: its title, the window's length, the
// time of the window's end, its average and how many later windows tied.
void WindowExtremeBlock(Program& p, int extremeMessage, const std::string& windowTimeText,
                        const std::string& extremeTimeText, int extremeCount) {
  const DataSet& d = p.data;
  PrintTitle(p, Bracketed(p.message(extremeMessage) + " " + p.message(159)), true);
  HeadingLine(p, d.shortDurationHeading);
  LabelLine(p, p.message(161), windowTimeText, Filler::Spaced);
  LabelLine(p, p.message(160), extremeTimeText, Filler::Spaced);
  AverageLine(p, p.analysis.resultValue);
  LabelLine(p, p.message(162), ShortForm(extremeCount), Filler::Spaced);
  if (d.overRangeFlag) SkippedShareLine(p, p.analysis.skippedPercentText);
}

std::string EndTimeText(const DataSet& d, int endIndex) {
  return FormatDuration(d, static_cast<float>(static_cast<double>(endIndex) * d.intervalTicks)).shortDurationText;
}

}  // namespace

void PrintTimeWeightedAverage(Program& p) {
  const DataSet& d = p.data;
  ReportState& r = p.report;
  const AnalysisResults& a = p.analysis;
  ClearScreen(p);
  if (r.printerOutput) ReservePageLines(p, 9, 0);
  r.reportTitle = Bracketed(p.message(151));
  PrintTitle(p, r.reportTitle, true);
  HeadingLine(p, d.shortDurationHeading);
  LabelLine(p, p.message(152), p.range.periodText, Filler::Spaced);
  LabelLine(p, p.message(153), a.windowStartText + " - " + a.windowEndText, Filler::Spaced);
  AverageLine(p, a.resultValue);
  // With over-range readings marked the share line ends the report; the
  // note on a window cut at the last reading comes only without it.
  if (d.overRangeFlag) {
    SkippedShareLine(p, a.skippedPercentText);
  } else if (!a.endInside) {
    SpanEndNote(p);
  }
}

void PrintWindowExtremes(Program& p) {
  const DataSet& d = p.data;
  ReportState& r = p.report;
  AnalysisResults& a = p.analysis;
  if (r.printerOutput) ReservePageLines(p, 15, 0);
  r.reportTitle = Bracketed(p.message(159));
  const std::string windowTimeText = FormatDuration(d, static_cast<float>(a.windowTicks)).shortDurationText;
  // The share of readings left out over the span, its last reading included.
  const double spanLength = 1 + p.range.windowEnd - p.range.windowStart;
  a.skippedPercentText = ShortForm(NearestWhole(a.skippedCount / spanLength * 100));
  // The same arithmetic as the table's values, so that the table finds them.
  a.minAverage = AverageValue(a.minSum, a.windowLength, d.unitsPerCount);
  a.maxAverage = AverageValue(a.maxSum, a.windowLength, d.unitsPerCount);

  const std::string minTime = EndTimeText(d, a.minEnd);
  a.resultValue = a.minAverage;
  ClearScreen(p);
  WindowExtremeBlock(p, 103, windowTimeText, minTime, a.minTies);

  const std::string maxTime = EndTimeText(d, a.maxEnd);
  a.resultValue = a.maxAverage;
  BlankLine(p);
  WindowExtremeBlock(p, 104, windowTimeText, maxTime, a.maxTies);

  // Notes to the operator, on the screen even while printing.
  PrintLine(p);
  PrintLine(p, p.message(105));
  PrintLine(p, p.message(106));
  PrintLine(p, p.message(107));
}

void PrintWholeDataSetAverage(Program& p) {
  const DataSet& d = p.data;
  ReportState& r = p.report;
  ClearScreen(p);
  if (r.printerOutput) ReservePageLines(p, 6, 0);
  r.reportTitle = Bracketed(p.message(167));
  PrintTitle(p, r.reportTitle, true);
  HeadingLine(p, d.durationHeading);
  LabelLine(p, p.message(153), d.timeText3, Filler::Spaced);
  LabelLine(p, p.message(142), ShortForm(d.readingCount), Filler::Spaced);
  AverageLine(p, p.analysis.resultValue);
  if (d.overRangeFlag) SkippedShareLine(p, p.analysis.skippedPercentText);
}

}  // namespace qm
