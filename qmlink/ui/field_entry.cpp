#include "ui/field_entry.h"

#include <cmath>
#include <string>

#include "config/textforms.h"
#include "ui/console.h"
#include "ui/line_editor.h"

namespace qm {
namespace {

// The exact spellings of zero that a number field accepts.
bool isZeroSpelling(const std::string& entry) {
  for (const char* zero : {"0", ".00", ".0", "0.", "0.0", "0.00", "00.00"})
    if (entry == zero) return true;
  return false;
}

// The field of `maxLength` characters whose first one is at (row, column).
void drawField(Program& p, int row, int column, int maxLength, std::string_view shown) {
  SetCursor(p, row, column, 1);
  Print(p, std::string(static_cast<size_t>(std::max(0, p.layout.lastColumn - column)), ' '));
  SetCursor(p, row, column - 1, 1);
  SetColour(p, kInverse);
  Print(p, "{");
  Print(p, std::string(static_cast<size_t>(std::max(0, maxLength)), ' '));
  Print(p, "}");
  SetCursor(p, row, column, 1);
  Print(p, shown);
  SetCursor(p, row, column, 1);
}

// Writes a refusal notice on the bottom row (where the cursor stands) and beeps.
void refuse(Program& p, int messageNumber) {
  Print(p, p.message(messageNumber));
  Beep(p);
}

}  // namespace

std::string AskField(Program& p, FieldKind kind, int maxLength, const FieldOptions& options) {
  const int row = p.screen.cursorRow();
  const int column = p.screen.cursorCol();
  for (;;) {
    drawField(p, row, column, maxLength, options.shown);
    const std::string line = ReadTypedLine(p, 0, options.list);
    SetColour(p, kNormal);
    ClearPromptLines(p, p.layout.bottomRow);
    if (options.list != nullptr && options.list->picked) {
      return line;  // a listed name, not a typed entry: the checks below are not for it
    }
    const std::string entry = KeyboardItem(line);
    const int length = static_cast<int>(entry.size());
    if (length == 0 && options.keepShown) return std::string(options.shown);
    // A double quote could never be written back into a setup or data file.
    if (length == 0 || length > maxLength || entry.find('"') != std::string::npos) {
      Beep(p);
      continue;
    }
    const double number = TextToNumber(entry);
    if (kind == FieldKind::Number && number == 0 && !isZeroSpelling(entry)) {
      refuse(p, 3);
      continue;
    }
    if (kind == FieldKind::Integer &&
        (number != std::floor(number) || (number == 0 && entry != "0"))) {
      refuse(p, 1);
      continue;
    }
    if (entry == "0" && !options.zeroAllowed) {
      refuse(p, 2);
      continue;
    }
    return entry;
  }
}

double EditNumberField(Program& p, FieldKind kind, const FieldOptions& options) {
  return TextToNumber(AskField(p, kind, kNumberFieldLength, options));
}

}  // namespace qm
