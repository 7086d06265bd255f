#include "screens/clock_questions.h"

#include <vector>

#include "config/textforms.h"
#include "control.h"
#include "ui/console.h"
#include "ui/field_entry.h"
#include "ui/line_editor.h"

namespace qm {
namespace {

constexpr int kSetDateLocation = 410, kSetTimeLocation = 420;

// Splits "12-31-90" into its numbers; nullopt unless every part is 1 to 4
// digits and there are exactly `parts` of them (or up to `parts` when
// `fewerAllowed`).
std::optional<std::vector<int>> numbers(std::string text, const std::string& separators,
                                        size_t parts, bool fewerAllowed) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  std::vector<int> values;
  std::string digits;
  // Closes one number, at each separator and once at the end. An empty group is refused, so
  // "12--90" and a trailing separator fail, and the limit of four digits keeps stoi within int.
  auto take = [&]() {
    if (digits.empty() || digits.size() > 4) return false;
    values.push_back(std::stoi(digits));
    digits.clear();
    return true;
  };
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (separators.find(c) != std::string::npos) {
      if (!take()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!take()) return std::nullopt;
  if (values.size() > parts || (!fewerAllowed && values.size() != parts)) return std::nullopt;
  return values;
}

// Asks for the date or the time with `current` standing; returns the typed
// item, empty for an empty line.
std::string askClockValue(Program& p, int promptMessage, int labelMessage, bool clearRowFirst,
                          const std::string& current) {
  if (clearRowFirst) {
    ClearPromptLines(p, p.layout.promptRow);
  } else {
    SetCursor(p, p.layout.promptRow, 1, 0);
  }
  Print(p, p.message(promptMessage) + "    ");
  const int column = p.screen.cursorCol();
  PrintLine(p, current);
  return ValueEntryLine(p, p.message(labelMessage), column, static_cast<int>(current.size()));
}

// A typed value in the right form; a wrong form is refused, and the
// question is asked again.
template <class T>
T Accepted(const std::optional<T>& typed) {
  if (!typed) throw RunTimeError(kRefusedRequest);
  return *typed;
}

}  // namespace

std::optional<TypedDate> ParseTypedDate(const std::string& text) {
  auto v = numbers(text, "-/", 3, false);
  if (!v) return std::nullopt;
  // A year below 256 counts from 1900: 90 becomes 1990 and 100 becomes 2000, while 1990 stands as
  // typed.
  int year = (*v)[2] < 256 ? 1900 + (*v)[2] : (*v)[2];
  return TypedDate{(*v)[0], (*v)[1], year};
}

std::optional<TypedTime> ParseTypedTime(const std::string& text) {
  auto v = numbers(text, ":", 3, true);
  if (!v) return std::nullopt;
  // Parts left out count as zero: "14:30" becomes 14, 30, 0 and "9" becomes 9, 0, 0.
  v->resize(3, 0);
  return TypedTime{(*v)[0], (*v)[1], (*v)[2]};
}

std::string ValueEntryLine(Program& p, const std::string& label, int column, int standing) {
  // The row may still hold a longer hint (the date's before the time's).
  ClearPromptLines(p, p.layout.bottomRow);
  Print(p, p.message(13) + " " + label + p.message(14) + " " + label);
  SetCursor(p, p.layout.promptRow, column, 0);
  return KeyboardItem(ReadTypedLine(p, standing));
}

void AskDate(Program& p) {
  WithRecovery(p, Step::SettingDate, kSetDateLocation, [&] {
    const std::string typed = askClockValue(p, 17, 19, false, p.clock.dateText());
    // An empty line keeps the date as the clock has it now.
    const TypedDate date = Accepted(ParseTypedDate(typed.empty() ? p.clock.dateText() : typed));
    p.clock.setDate(date.month, date.day, date.year);
  });
}

void AskTime(Program& p) {
  WithRecovery(p, Step::SettingTime, kSetTimeLocation, [&] {
    const std::string typed = askClockValue(p, 18, 20, true, p.clock.timeText());
    const TypedTime time = Accepted(ParseTypedTime(typed.empty() ? p.clock.timeText() : typed));
    p.clock.setTime(time.hour, time.minute, time.second);
  });
  ClearPromptLines(p, p.layout.bottomRow);
}

void AskIdText1(Program& p) {
  SetCursor(p, p.layout.promptRow, 1, 1);
  Print(p, p.message(21) + "    ");
  // A copy is needed, since the answer overwrites the setting; the setup is marked changed only
  // when the two differ.
  const std::string shown = p.setup.defaultIdText1;
  p.setup.defaultIdText1 = AskField(p, FieldKind::Text, p.setup.idText1Length, FieldOptions::Keep(shown));
  if (p.setup.defaultIdText1 != shown) p.setupChanged = true;
}

}  // namespace qm
