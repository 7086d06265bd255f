#include "data/report_answers.h"

#include <cmath>

#include "config/textforms.h"
#include "data/elapsed_time.h"

namespace qm {
namespace {

// The exact spellings of zero that a number field takes.
bool IsZeroSpelling(std::string_view entry) {
  for (const char* zero : {"0", ".00", ".0", "0.", "0.0", "0.00", "00.00"})
    if (entry == zero) return true;
  return false;
}

// A character the line editor never adds to a line: a control key.
bool IsUntypable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

// The rules every field of the report questions shares, on the text item of
// the line: what is refused before the entry is looked at as a number.
std::optional<Refusal> FieldRefusal(std::string_view typed, const std::string& entry, bool emptyTaken) {
  for (const char c : typed)
    if (IsUntypable(c)) return Refusal{kFieldRefusal};
  if (entry.empty() && emptyTaken) return std::nullopt;
  if (entry.empty() || entry.size() > static_cast<size_t>(kAnswerFieldLength) ||
      entry.find('"') != std::string::npos)
    return Refusal{kFieldRefusal};
  return std::nullopt;
}

}  // namespace

std::string RefusalText(const MessageTable& messages, const Refusal& r) {
  if (r.message == kFieldRefusal) return "";
  const std::string& text = messages(r.message);
  return (text.empty() && r.standIn != 0 ? messages(r.standIn) : text) + r.detail;
}

ElapsedTime ElapsedTimeOf(std::string_view entry) {
  ElapsedTime t;
  t.text = std::string(entry);
  std::size_t position = 0;
  t.part1 = ParseTimePart(entry, position, t.formatError);
  t.part2 = ParseTimePart(entry, position, t.formatError);
  t.part3 = ParseTimePart(entry, position, t.formatError);
  return t;
}

AnswerResult<ElapsedTime> ReadTimeAnswer(std::string_view typed, bool zeroAllowed) {
  const std::string entry = KeyboardItem(typed);
  AnswerResult<ElapsedTime> a;
  a.refusal = FieldRefusal(typed, entry, true);
  if (!a.refusal && entry == "0" && !zeroAllowed) a.refusal = Refusal{2};
  if (!a.refusal) a.value = ElapsedTimeOf(entry);
  return a;
}

AnswerResult<double> ReadNumberAnswer(std::string_view typed, bool wholeNumber, bool zeroAllowed) {
  const std::string entry = KeyboardItem(typed);
  AnswerResult<double> a;
  a.refusal = FieldRefusal(typed, entry, false);
  if (a.refusal) return a;
  const double number = TextToNumber(entry);
  if (!wholeNumber && number == 0 && !IsZeroSpelling(entry)) {
    a.refusal = Refusal{3};
  } else if (wholeNumber && (number != std::floor(number) || (number == 0 && entry != "0"))) {
    a.refusal = Refusal{1};
  } else if (entry == "0" && !zeroAllowed) {
    a.refusal = Refusal{2};
  } else {
    a.value = number;
  }
  return a;
}

}  // namespace qm
