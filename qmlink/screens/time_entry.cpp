/*
 * Asks the operator for times and stores the judged answers in p.range. Each dialogue loops over
 * the same path: AskElapsedTime reads the field, a Judge function decides, the value is stored,
 * and only an accepted one ends the question. Refuse prints at the cursor that AskElapsedTime
 * leaves on the bottom row, so nothing may move it between the two calls.
 */
#include "screens/time_entry.h"

#include <string>

#include "config/textforms.h"
#include "data/report_answers_range.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

constexpr int kTimeColumn = 60;

// A refusal on the bottom row, where AskElapsedTime left the cursor.
void Refuse(Program& p, const Refusal& r) {
  Print(p, RefusalText(p.messages, r));
  Beep(p);
}

}  // namespace

void TimeFormatLine(Program& p) {
  Print(p, p.message(8) + " " + p.message(10) + " " + p.data.shortDurationHeading);
}

ElapsedTime AskElapsedTime(Program& p, bool zeroAllowed) {
  SetCursor(p, p.layout.promptRow, kTimeColumn, 1);
  // An empty answer is an answer: it stands for 0, or for the whole data set.
  const ElapsedTime t =
      ElapsedTimeOf(AskField(p, FieldKind::Text, kNumberFieldLength, FieldOptions::Keep().zero(zeroAllowed)));
  if (t.formatError) p.range.timeFormatError = true;
  ClearPromptLines(p, p.layout.bottomRow);
  return t;
}

void AskTimeWindow(Program& p) {
  RangeSelection& r = p.range;
  for (;;) {
    ClearPromptLines(p, p.layout.promptRow);
    Print(p, p.message(119));
    ClearPromptLines(p, p.layout.middleRow);
    TimeFormatLine(p);
    // A lone 0 is allowed here but not for the end, since a span may begin at the first reading.
    const AnswerResult<double> start = JudgeSpanStart(p.data, AskElapsedTime(p, true));
    r.windowStart = start.value;
    if (!start.accepted()) {
      Refuse(p, *start.refusal);
      continue;
    }
    ClearPromptLines(p, p.layout.promptRow);
    Print(p, p.message(120));
    ClearPromptLines(p, p.layout.middleRow);
    TimeFormatLine(p);
    // The end is judged against the start just stored; if it is refused, the loop begins again
    // with the start.
    const AnswerResult<double> end = JudgeSpanEnd(p.data, r.windowStart, AskElapsedTime(p, false));
    r.windowEnd = end.value;
    if (end.accepted()) {
      ClearPromptLines(p, p.layout.middleRow);
      return;
    }
    Refuse(p, *end.refusal);
  }
}

void AskPeriod(Program& p, bool tableReport) {
  RangeSelection& r = p.range;
  const DataSet& d = p.data;
  Print(p, p.message(116));
  if (tableReport) {
    PrintLine(p, " " + p.message(110));
    PrintLine(p, p.message(115));
  } else {
    PrintLine(p);
  }
  PrintLine(p);
  TimeFormatLine(p);
  PrintLine(p);
  PrintLine(p, p.message(111) + PrintForm(d.intervalInUnit) + d.intervalUnitLabel);
  // The prompts above are printed once, so a refusal asks only for the field again.
  for (;;) {
    const ElapsedTime t = AskElapsedTime(p, false);
    const AnswerResult<PeriodAnswer> a = JudgePeriod(d, t, tableReport, r.timeFormatError);
    r.period = a.value.period;
    if (!a.accepted()) {
      Refuse(p, *a.refusal);
      continue;
    }
    // Returns before periodText is set and the screen cleared; overallAverageDone tells the caller
    // which outcome was accepted.
    if (a.value.wholeDataSetAverage) {
      r.overallAverageDone = true;
      return;
    }
    r.periodText = a.value.periodText;
    ClearScreen(p);
    return;
  }
}

}  // namespace qm
