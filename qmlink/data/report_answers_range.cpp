/*
 * Turns typed times into reading indices and decides whether a report can use them, answering with
 * a value, a refusal or both. IndexOf does the conversion for the judges that take an ElapsedTime.
 * A moving window takes two steps: JudgeWindowLength cuts the length to a whole number, then
 * JudgeWindowSpan fits it into a span whose end is still one past its last reading.
 */
#include "data/report_answers_range.h"

#include "config/textforms.h"
#include "data/elapsed_time.h"
#include "data/reading_pictures.h"

namespace qm {
namespace {

double IndexOf(const DataSet& d, const ElapsedTime& t) { return TimeToIndex(d, t.part1, t.part2, t.part3); }

// Throws instead of refusing when ticksPerSecond is 0, as FormatDuration does.
std::string PeriodText(const DataSet& d, double period) {
  return FormatDuration(d, static_cast<float>(period * d.intervalTicks)).shortDurationText;
}

}  // namespace

AnswerResult<PeriodAnswer> JudgePeriod(const DataSet& d, const ElapsedTime& t, bool tableReport,
                                       bool& timeFormatError) {
  if (t.formatError) timeFormatError = true;
  AnswerResult<PeriodAnswer> a;
  double& period = a.value.period;
  period = IndexOf(d, t);
  // A period equal to readingCount still passes; a longer one becomes 0 and so enters the branch
  // below.
  const bool tooLong = d.readingCount < period;
  if (tooLong) period = 0;
  if (period == 0) {
    if (tableReport && t.text.empty()) {
      a.value.wholeDataSetAverage = true;
    } else if (tooLong) {
      a.refusal = Refusal{11};
    } else if (timeFormatError) {
      // The flag may come from an earlier question. The refusal for length is tested first and
      // leaves it set.
      a.refusal = Refusal{3};
      timeFormatError = false;
    } else {
      a.refusal = Refusal{2};
    }
    return a;
  }
  if (IsWholeIntervalPeriod(d, period)) {
    a.value.periodText = PeriodText(d, period);
  } else {
    a.refusal = Refusal{112, 0, PrintForm(d.intervalInUnit)};
  }
  return a;
}

AnswerResult<PeriodAnswer> JudgeReferencePeriod(const DataSet& d, const ElapsedTime& t) {
  AnswerResult<PeriodAnswer> a;
  a.value.period = IndexOf(d, t);
  if (a.value.period > 0) {
    a.value.periodText = PeriodText(d, a.value.period);
  } else {
    a.refusal = Refusal{2};
  }
  return a;
}

AnswerResult<double> JudgeSpanStart(const DataSet& d, const ElapsedTime& start) {
  AnswerResult<double> a{IndexOf(d, start), {}};
  if (a.value >= d.readingCount) a.refusal = Refusal{11};
  return a;
}

AnswerResult<double> JudgeSpanEnd(const DataSet& d, double windowStart, const ElapsedTime& end) {
  AnswerResult<double> a{IndexOf(d, end), {}};
  if (!(a.value > windowStart)) a.refusal = Refusal{121};
  return a;
}

AnswerResult<SpanAnswer> JudgeSpan(const DataSet& d, const ElapsedTime& start, const ElapsedTime& end) {
  AnswerResult<SpanAnswer> a;
  const AnswerResult<double> s = JudgeSpanStart(d, start);
  a.value.windowStart = s.value;
  // windowEnd stays 0 here, since the end is judged only against an accepted start.
  if (!s.accepted()) {
    a.refusal = s.refusal;
    return a;
  }
  const AnswerResult<double> e = JudgeSpanEnd(d, s.value, end);
  a.value.windowEnd = e.value;
  a.refusal = e.refusal;
  return a;
}

AnswerResult<int> JudgeWindowLength(const DataSet& d, double length) {
  AnswerResult<int> a;
  // A length below 1 would read before the span's first reading.
  if (!(length >= 1)) {
    a.refusal = Refusal{2};
  } else if (length > d.readingCount) {
    a.refusal = Refusal{11};
  } else {
    // The fraction is dropped: 4.7 becomes 4.
    a.value = static_cast<int>(length);
  }
  return a;
}

AnswerResult<SpanAnswer> JudgeWindowSpan(const DataSet& d, int windowLength, const SpanAnswer& span) {
  AnswerResult<SpanAnswer> a{{span.windowStart, span.windowEnd - 1}, {}};
  // With lastReadingIndex 9 and length 4, start 6 fits (4 + 6 - 1 = 9) and start 7 is refused.
  if (windowLength + a.value.windowStart - 1 > d.lastReadingIndex) {
    a.refusal = Refusal{11};
    return a;
  }
  if (a.value.windowEnd > d.lastReadingIndex) a.value.windowEnd = d.lastReadingIndex;
  return a;
}

}  // namespace qm
