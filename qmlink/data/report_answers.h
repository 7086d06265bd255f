#pragma once
// The answers to the questions asked before a report, judged as the screens
// judge them, with no screen: what a field takes of a typed line, and (in
// report_answers_range.h and report_answers_scale.h) for each question the
// value an answer comes to or the message that refuses it. The screens and
// qmdata's report options both call these, so they refuse the same answers
// for the same reasons.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "records/message_table.h"

namespace qm {

// Why an answer is refused: the message the screen shows on its bottom row.
struct Refusal {
  explicit Refusal(int message, int standIn = 0, std::string detail = {})
      : message(message), standIn(standIn), detail(std::move(detail)) {}
  int message;         // its number, or kFieldRefusal
  int standIn;         // shown instead while the language file lacks `message` (0: none)
  std::string detail;  // printed right after the message
};
// The field itself takes the entry back with a beep and no message: it is
// longer than the field, holds a double quote or a character no key types,
// or is empty where an answer is needed.
constexpr int kFieldRefusal = -1;

// The refusal in words, as the bottom row shows it; empty for kFieldRefusal.
std::string RefusalText(const MessageTable& messages, const Refusal& r);

template <typename T>
struct AnswerResult {
  // The accepted value. Where a question says so, also what a refused answer
  // came to, which the screen holds until the next answer.
  T value{};
  std::optional<Refusal> refusal;
  bool accepted() const { return !refusal.has_value(); }
};

// What a typed field takes, and the checks of its entry (the text item of the
// typed line), which the screen's field and the report questions share: an
// empty entry, one longer than `maxLength` or one holding a double quote is
// kFieldRefusal; a Number entry that spells no number is message 3 (the
// spellings of zero are numbers), an Integer one that spells no whole number
// message 1; a lone "0" where `zeroAllowed` is false message 2.
enum class EntryKind { Text, Number, Integer };
std::optional<Refusal> EntryRefusal(std::string_view entry, EntryKind kind, int maxLength, bool zeroAllowed);

// The width of the time and number fields of the report questions.
constexpr int kAnswerFieldLength = 9;

// A time measured from the first reading as typed: three parts whose units
// follow the data set's interval (data/elapsed_time.h).
struct ElapsedTime {
  std::string text;  // as the field took it; empty for an empty answer
  double part1 = 0, part2 = 0, part3 = 0;
  bool formatError = false;  // a stray character: its part counts 0
};
// The parts of a time the field took.
ElapsedTime ElapsedTimeOf(std::string_view entry);

// A typed line as the time field takes it: the text item of the line (blanks
// before it skipped, cut at a comma), no longer than the field; an empty one
// is taken, a lone "0" only `zeroAllowed` (else message 2).
AnswerResult<ElapsedTime> ReadTimeAnswer(std::string_view typed, bool zeroAllowed);

// A typed line as a number field takes it: not empty, no longer than the
// field; a text that spells no number is refused with message 3, for a
// `wholeNumber` one that spells no whole number with message 1; a lone "0"
// only `zeroAllowed` (else message 2).
AnswerResult<double> ReadNumberAnswer(std::string_view typed, bool wholeNumber, bool zeroAllowed);

}  // namespace qm
