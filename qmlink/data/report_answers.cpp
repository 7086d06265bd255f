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

// A typed line holds a character no key types: the line editor never gives one.
bool HoldsUntypable(std::string_view typed) {
  for (const char c : typed)
    if (IsUntypable(c)) return true;
  return false;
}

}  // namespace

std::optional<Refusal> EntryRefusal(std::string_view entry, EntryKind kind, int maxLength, bool zeroAllowed) {
  // A double quote could never be written back into a setup or data file.
  if (entry.empty() || entry.size() > static_cast<std::size_t>(maxLength) || entry.find('"') != std::string_view::npos)
    return Refusal{kFieldRefusal};
  const double number = TextToNumber(entry);
  if (kind == EntryKind::Number && number == 0 && !IsZeroSpelling(entry)) return Refusal{3};
  if (kind == EntryKind::Integer && (number != std::floor(number) || (number == 0 && entry != "0"))) return Refusal{1};
  if (entry == "0" && !zeroAllowed) return Refusal{2};
  return std::nullopt;
}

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
  if (HoldsUntypable(typed)) {
    a.refusal = Refusal{kFieldRefusal};
  } else if (!entry.empty()) {
    a.refusal = EntryRefusal(entry, EntryKind::Text, kAnswerFieldLength, zeroAllowed);
  }
  if (!a.refusal) a.value = ElapsedTimeOf(entry);
  return a;
}

AnswerResult<double> ReadNumberAnswer(std::string_view typed, bool wholeNumber, bool zeroAllowed) {
  const std::string entry = KeyboardItem(typed);
  AnswerResult<double> a;
  a.refusal = HoldsUntypable(typed) ? Refusal{kFieldRefusal}
                                    : EntryRefusal(entry, wholeNumber ? EntryKind::Integer : EntryKind::Number,
                                                   kAnswerFieldLength, zeroAllowed);
  if (!a.refusal) a.value = TextToNumber(entry);
  return a;
}

}  // namespace qm
