// The analyses whose results fill one page: the whole-data-set average, the
// time-weighted average and the extremes of the moving window.
#include <cmath>
#include <string>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/dataset.h"
#include "data/report_answers_range.h"
#include "screens/analysis_screen_parts.h"
#include "screens/analysis_screens.h"
#include "screens/time_entry.h"
#include "reports/analysis_reports.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

// A refused answer: its message on the bottom row and the warning.
void Refuse(Program& p, const Refusal& r) {
  ClearPromptLines(p, p.layout.bottomRow);
  Print(p, RefusalText(p.messages, r));
  Beep(p);
}

// The window length, until it is at least 1 and no more than the data set's
// readings, and a span that holds the first window.
void AskWindow(Program& p) {
  AnalysisResults& a = p.analysis;
  RangeSelection& r = p.range;
  const DataSet& d = p.data;
  for (;;) {
    ScreenTitle(p, 159);
    SetCursor(p, p.layout.promptRow, 1, 1);
    Print(p, p.message(100) + PrintForm(d.intervalInUnit) + d.intervalUnitLabel + " " + p.message(154) + "    ");
    const AnswerResult<int> length = JudgeWindowLength(d, EditNumberField(p, FieldKind::Integer));
    if (!length.accepted()) {
      Refuse(p, *length.refusal);
      continue;
    }
    a.windowLength = length.value;
    AskTimeWindow(p);
    const AnswerResult<SpanAnswer> span = JudgeWindowSpan(d, a.windowLength, {r.windowStart, r.windowEnd});
    r.windowEnd = span.value.windowEnd;
    if (!span.accepted()) {
      Refuse(p, *span.refusal);
      continue;
    }
    return;
  }
}

std::string PercentText(int percent) { return ShortForm(percent); }

}  // namespace

void WholeDataSetAverage(Program& p) {
  ClearScreen(p);
  ScreenTitle(p, 87);
  ComputingNotice(p);
  const AverageResult r = WholeDataSetAverageOf(p.data);
  p.analysis.resultValue = r.resultValue;
  p.analysis.skippedCount = r.skippedCount;
  p.analysis.skippedPercentText = PercentText(r.skippedPercent);
  PrintWholeDataSetAverage(p);
}

void TimeWeightedAverage(Program& p) {
  RangeSelection& r = p.range;
  AnalysisResults& a = p.analysis;
  const DataSet& d = p.data;
  ScreenTitle(p, 151);
  SetCursor(p, p.layout.middleRow, 1, 0);
  TimeFormatLine(p);
  SetCursor(p, p.layout.promptRow, 1, 0);
  Print(p, p.message(97));
  // The reference period: any time above 0, whole intervals or not.
  for (;;) {
    const AnswerResult<PeriodAnswer> period = JudgeReferencePeriod(d, AskElapsedTime(p, false));
    r.period = period.value.period;
    if (period.accepted()) {
      r.periodText = period.value.periodText;
      break;
    }
    // On the bottom row, where AskElapsedTime left the cursor.
    Print(p, RefusalText(p.messages, *period.refusal));
    Beep(p);
  }
  AskTimeWindow(p);
  ComputingNotice(p);

  a.windowStartText = ShortDuration(p, r.windowStart * d.intervalTicks);
  const TimeWeightedResult w = TimeWeightedAverageOf(d, r.windowStart, r.windowEnd, r.period);
  a.endInside = w.endInside;
  a.windowEndText = ShortDuration(p, w.endInside ? r.windowEnd * d.intervalTicks : d.totalTicks);
  r.windowEnd = w.spanEnd;
  a.resultValue = w.resultValue;
  a.skippedCount = w.skippedCount;
  a.skippedPercentText = PercentText(w.skippedPercent);
  p.report.reportTitle = Bracketed(p.message(151));
  PrintTimeWeightedAverage(p);
}

void MovingWindowExtremes(Program& p) {
  RangeSelection& r = p.range;
  AnalysisResults& a = p.analysis;
  DataSet& d = p.data;
  a.windowStopped = false;
  AskWindow(p);

  // Marks of earlier extremes or of a chart scale no longer hold.
  ClearAnalysisMarks(d);
  a.windowTicks = static_cast<double>(a.windowLength) * d.intervalTicks;
  ComputingNotice(p);
  // Only a key pressed from now on stops the slide.
  FlushKeys(p);
  SetCursor(p, p.layout.bottomRow, 5, 0);
  Print(p, p.message(83));
  UpdateScreen(p);

  const std::string& stopKey = p.message(171);
  // The slide stops before an index past the span's end (3.8 ends with reading
  // 3), where the table and the chart stop too.
  const WindowExtremes w = MovingWindowExtremesOf(
      d, a.windowLength, static_cast<int>(NearestWhole(r.windowStart)), static_cast<int>(std::floor(r.windowEnd)),
      [&] {
        const auto key = TakeWaitingKey(p);
        return key && UpperCase(*key) == stopKey;
      });
  if (w.stopped) {
    a.windowStopped = true;
    return;
  }
  a.maxSum = w.maxSum, a.minSum = w.minSum;
  a.maxEnd = w.maxEnd, a.minEnd = w.minEnd;
  a.maxTies = w.maxTies, a.minTies = w.minTies;
  a.maxAverage = w.maxAverage, a.minAverage = w.minAverage;
  a.skippedCount = w.skippedCount;
  // Without a valid window there is nothing for the table to mark.
  d.windowMarksValid = w.anyValid;
  p.report.reportTitle = Bracketed(p.message(159));
  PrintWindowExtremes(p);
}

}  // namespace qm
