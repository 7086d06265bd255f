/*
 * Turns the report options typed on the command line into entries of one shared range selection.
 * Each text is read as a time or a number, then most are judged against the data set, and the
 * outcome goes into the range. The order counts: a span's end is judged from the start stored just
 * before it, and a window's span from both. A refusal at any step leaves as one exception naming
 * the option, its text and the reason.
 */
#include "qmdata/report_answers_options.h"

#include "platform/cp437.h"
#include "qmdata/plain_forms.h"

namespace qmdata {

void AnswerJudge::refuse(const qm::Refusal& r, const TypedAnswer& a) const {
  std::string words = qm::Cp437ToUtf8(qm::RefusalText(messages_, r));
  // The field's own refusal is a beep on the screen: no message says why.
  if (r.message == qm::kFieldRefusal)
    words = a.text && !a.text->empty()
                ? "not an answer the field takes (at most " + std::to_string(qm::kAnswerFieldLength) +
                      " characters, no double quote, no control character)"
                : "an answer is needed";
  const std::string typed = a.text ? " " + EscapedControls(*a.text) : " (left out)";
  throw AnswerRefused(std::string(a.option) + typed + ": " + words);
}

qm::ElapsedTime AnswerJudge::time(const TypedAnswer& a, bool zeroAllowed) const {
  const qm::ElapsedTime t = accepted(qm::ReadTimeAnswer(a.text.value_or(""), zeroAllowed), a);
  // The flag is only ever raised here, so a stray character in one time still counts when a later
  // period is judged.
  if (t.formatError) range_.timeFormatError = true;
  return t;
}

double AnswerJudge::number(const TypedAnswer& a, bool wholeNumber, bool zeroAllowed) const {
  return accepted(qm::ReadNumberAnswer(a.text.value_or(""), wholeNumber, zeroAllowed), a);
}

bool AnswerJudge::period(const TypedAnswer& a, bool tableReport) const {
  const qm::ElapsedTime t = time(a, false);
  const auto judged = qm::JudgePeriod(data_, t, tableReport, range_.timeFormatError);
  // Stored before the verdict is checked, so a refused period stands in the range too.
  range_.period = judged.value.period;
  const qm::PeriodAnswer& p = accepted(judged, a);
  if (p.wholeDataSetAverage) return true;
  range_.periodText = p.periodText;
  return false;
}

void AnswerJudge::referencePeriod(const TypedAnswer& a) const {
  const auto judged = qm::JudgeReferencePeriod(data_, time(a, false));
  range_.period = judged.value.period;
  range_.periodText = accepted(judged, a).periodText;
}

void AnswerJudge::span(const TypedAnswer& from, const TypedAnswer& to) const {
  const auto start = qm::JudgeSpanStart(data_, time(from, true));
  range_.windowStart = start.value;
  accepted(start, from);
  // Left out, the span ends with the data set, as its whole time typed would end it.
  if (!to.text) {
    range_.windowEnd = data_.readingCount;
    return;
  }
  const auto end = qm::JudgeSpanEnd(data_, range_.windowStart, time(to, false));
  range_.windowEnd = end.value;
  accepted(end, to);
}

int AnswerJudge::window(const TypedAnswer& length, const TypedAnswer& from, const TypedAnswer& to) const {
  const int readings = accepted(qm::JudgeWindowLength(data_, number(length, true, false)), length);
  span(from, to);
  // Needs the start and end that span() has just stored; the judged end then replaces the stored
  // one.
  const auto judged = qm::JudgeWindowSpan(data_, readings, {range_.windowStart, range_.windowEnd});
  range_.windowEnd = judged.value.windowEnd;
  // Refused when the first window does not end by the last reading: too long for the span.
  accepted(judged, length);
  return readings;
}

}  // namespace qmdata
