// The analyses whose results fill one page: the whole-data-set average, the
// time-weighted average and the extremes of the moving window.
#include <string>

#include "config/textforms.h"
#include "data/report_answers_range.h"
#include "screens/analysis_screen_parts.h"
#include "screens/analysis_screens.h"
#include "screens/time_entry.h"
#include "printing/analysis_runs.h"
#include "reports/console_report_screen.h"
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

}  // namespace

void WholeDataSetAverage(Program& p) {
  ClearScreen(p);
  ScreenTitle(p, 87);
  ComputingNotice(p);
  ConsoleReportScreen screen(p);
  ReportRun run = ReportRunOf(p, screen);
  RunWholeDataSetAverage(run);
}

void TimeWeightedAverage(Program& p) {
  RangeSelection& r = p.range;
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
  ConsoleReportScreen screen(p);
  ReportRun run = ReportRunOf(p, screen);
  RunTimeWeightedAverage(run);
}

void MovingWindowExtremes(Program& p) {
  p.analysis.windowStopped = false;
  AskWindow(p);

  ComputingNotice(p);
  // Only a key pressed from now on stops the slide.
  FlushKeys(p);
  SetCursor(p, p.layout.bottomRow, 5, 0);
  Print(p, p.message(83));
  UpdateScreen(p);

  const std::string& stopKey = p.message(171);
  ConsoleReportScreen screen(p);
  ReportRun run = ReportRunOf(p, screen);
  const bool done = RunWindowExtremes(run, p.data, p.analysis.windowLength, [&] {
    const auto key = TakeWaitingKey(p);
    return key && UpperCase(*key) == stopKey;
  });
  p.analysis.windowStopped = !done;
}

}  // namespace qm
