#pragma once
// The range questions of the reports judged: the period of the table and the
// chart, the reference period of the time-weighted average, the span's start
// and end, and the moving window's length with the span it slides over. Each
// takes a time as typed (report_answers.h) and gives reading indices
// (data/elapsed_time.h); error 11 when the interval is below half a second.
#include <string>

#include "data/report_answers.h"
#include "records/dataset.h"

namespace qm {

// What the screens keep in range.period and range.periodText.
struct PeriodAnswer {
  double period = 0;       // readings per value, row or reference period
  std::string periodText;  // the period as a 9-character duration text
  bool wholeDataSetAverage = false;  // the table's empty answer: the whole-data-set average instead
};

// The period of the table (`tableReport`) or the chart: a whole number of
// intervals, at least one, no longer than the data set. Refused with message
// 11 when longer (the period then comes to 0), 112 and the interval when not
// whole intervals, and for a time of 0 with message 3 while a stray character
// stands unreported, else 2; for the table an empty answer asks for the
// whole-data-set average. `timeFormatError` is the stray-character flag the
// questions carry (range.timeFormatError): this answer's stray character sets
// it, a refusal with message 3 reports and clears it. The value of a refused
// answer is its period.
AnswerResult<PeriodAnswer> JudgePeriod(const DataSet& d, const ElapsedTime& t, bool tableReport,
                                       bool& timeFormatError);

// The time-weighted average's reference period: any time above 0, whole
// intervals or not; else message 2. The value of a refused answer is its period.
AnswerResult<PeriodAnswer> JudgeReferencePeriod(const DataSet& d, const ElapsedTime& t);

// What the screens keep in range.windowStart and range.windowEnd.
struct SpanAnswer {
  double windowStart = 0;  // reading index of the first reading (may be fractional)
  double windowEnd = 0;    // one past the last reading (may lie beyond the data)
};

// The span's start: inside the data set, else message 11. The value of a
// refused answer is its index.
AnswerResult<double> JudgeSpanStart(const DataSet& d, const ElapsedTime& start);
// The span's end: after `windowStart`, else message 121. The value of a
// refused answer is its index.
AnswerResult<double> JudgeSpanEnd(const DataSet& d, double windowStart, const ElapsedTime& end);
// Both, the start judged first.
AnswerResult<SpanAnswer> JudgeSpan(const DataSet& d, const ElapsedTime& start, const ElapsedTime& end);

// The moving window's length in readings: at least 1 (else message 2) and no
// more than the data set's readings (else message 11).
AnswerResult<int> JudgeWindowLength(const DataSet& d, double length);
// The span the window slides over: its first window must end by the last
// reading (else message 11). The window's span ends at its last reading
// itself, no later than the data set's last: windowEnd less 1, cut there. The
// value of a refused answer is the span with its end less 1.
AnswerResult<SpanAnswer> JudgeWindowSpan(const DataSet& d, int windowLength, const SpanAnswer& span);

}  // namespace qm
