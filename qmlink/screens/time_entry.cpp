/*
 * Asks for times on the prompt row and turns them into positions counted in reading intervals,
 * which are kept in p.range. Both dialogues read an answer through AskElapsedTime, convert its
 * three parts with TimeToIndex and test the result. A refused answer gets a message on the bottom
 * row and a beep, then the question comes again, so a caller gets control back only with a usable
 * answer.
 */
#include "screens/time_entry.h"

#include <string>

#include "config/textforms.h"
#include "data/elapsed_time.h"
#include "data/reading_pictures.h"
#include "platform/runtime_error.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

constexpr int kTimeColumn = 60;

// A refusal on the bottom row, where AskElapsedTime left the cursor.
void Refuse(Program& p, const std::string& text) {
  Print(p, text);
  Beep(p);
}

}  // namespace

void TimeFormatLine(Program& p) {
  Print(p, p.message(8) + " " + p.message(10) + " " + p.data.shortDurationHeading);
}

ElapsedTime AskElapsedTime(Program& p, bool zeroAllowed) {
  SetCursor(p, p.layout.promptRow, kTimeColumn, 1);
  ElapsedTime t;
  // An empty answer is an answer: it stands for 0, or for the whole data set.
  t.text = AskField(p, FieldKind::Text, kNumberFieldLength, FieldOptions::Keep().zero(zeroAllowed));
  std::size_t position = 0;
  // The three calls share one position, so they must stay in this order: each part is read from
  // where the one before it ended.
  t.part1 = ParseTimePart(t.text, position, p.range.timeFormatError);
  t.part2 = ParseTimePart(t.text, position, p.range.timeFormatError);
  t.part3 = ParseTimePart(t.text, position, p.range.timeFormatError);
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
    const ElapsedTime start = AskElapsedTime(p, true);
    r.windowStart = TimeToIndex(p.data, start.part1, start.part2, start.part3);
    // Indices count from 0: with 10 readings a start of 9 is accepted and 10 is refused.
    if (r.windowStart >= p.data.readingCount) {
      Refuse(p, p.message(11));
      continue;
    }
    ClearPromptLines(p, p.layout.promptRow);
    Print(p, p.message(120));
    ClearPromptLines(p, p.layout.middleRow);
    TimeFormatLine(p);
    const ElapsedTime end = AskElapsedTime(p, false);
    r.windowEnd = TimeToIndex(p.data, end.part1, end.part2, end.part3);
    // An end past the last reading is accepted, so callers must limit it themselves. A refused end
    // leads back to the question for the start.
    if (r.windowEnd > r.windowStart) {
      ClearPromptLines(p, p.layout.middleRow);
      return;
    }
    Refuse(p, p.message(121));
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
  for (;;) {
    const ElapsedTime t = AskElapsedTime(p, false);
    r.period = TimeToIndex(d, t.part1, t.part2, t.part3);
    // A period equal to the reading count still passes. A longer one becomes 0, so that the branch
    // below refuses it, and the flag picks the message.
    if (d.readingCount < r.period) {
      r.period = 0;
      r.periodTooLong = true;
    }
    if (r.period == 0) {
      // This must come before the refusals, since an empty answer also gives a period of 0.
      if (tableReport && t.text.empty()) {
        r.overallAverageDone = true;
        return;
      }
      int refusal = 2;
      if (r.periodTooLong) {
        refusal = 11;
        r.periodTooLong = false;
      } else if (r.timeFormatError) {
        refusal = 3;
        r.timeFormatError = false;
      }
      Refuse(p, p.message(refusal));
      continue;
    }
    if (IsWholeIntervalPeriod(d, r.period)) {
      r.periodText = FormatDuration(d, static_cast<float>(r.period * d.intervalTicks)).shortDurationText;
      ClearScreen(p);
      return;
    }
    Refuse(p, p.message(112) + PrintForm(d.intervalInUnit));
  }
}

}  // namespace qm
