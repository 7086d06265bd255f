#pragma once
// The questions of typed times measured from the first reading, and the two
// dialogues built on them: the span (start and end) and the period of a
// report. A time has three parts whose units follow the data set's interval
// (hours, minutes, seconds below 60 s; days, hours, minutes below an hour;
// days and hours above).
#include "records/dataset.h"
#include "data/elapsed_time.h"
#include "data/report_answers.h"
#include "program.h"

namespace qm {

// Message 8, message 10 and the heading that says what each part of a time
// means, at the cursor.
void TimeFormatLine(Program& p);

// Reads a time in a field at column 60 of the prompt row (an empty answer is
// taken as it is; `zeroAllowed` says whether a lone "0" is), then clears
// the bottom row and leaves the cursor there for the caller's notices.
// A stray character sets range.timeFormatError. The answers are judged by
// data/report_answers_range.h.
ElapsedTime AskElapsedTime(Program& p, bool zeroAllowed);

// Asks for the start and the end of the span until the start lies inside the
// data set and the end after it: range.windowStart and range.windowEnd.
void AskTimeWindow(Program& p);

// Asks for the period until it is a whole number of intervals, at least one,
// and no longer than the data set: range.period and range.periodText. For
// the table an empty answer asks for the whole-data-set average instead: it
// sets range.overallAverageDone and leaves the period alone.
void AskPeriod(Program& p, bool tableReport);

}  // namespace qm
