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

void drawField(Program& p, std::string_view shown) {
  const FieldState& f = p.field;
  SetCursor(p, f.fieldRow, f.fieldColumn, 1);
  Print(p, std::string(static_cast<size_t>(std::max(0, p.layout.lastColumn - f.fieldColumn)), ' '));
  SetCursor(p, f.fieldRow, f.fieldColumn - 1, 1);
  SetColour(p, kInverse);
  Print(p, "{");
  Print(p, std::string(static_cast<size_t>(std::max(0, f.fieldMaxLength)), ' '));
  Print(p, "}");
  SetCursor(p, f.fieldRow, f.fieldColumn, 1);
  Print(p, shown);
  SetCursor(p, f.fieldRow, f.fieldColumn, 1);
}

// Writes a refusal notice on the bottom row (where the cursor stands) and beeps.
void refuse(Program& p, int messageNumber) {
  Print(p, p.message(messageNumber));
  Beep(p);
}

}  // namespace

std::string EditField(Program& p, const FieldOptions& options) {
  FieldState& f = p.field;
  f.fieldRow = p.screen.cursorRow();
  f.fieldColumn = p.screen.cursorCol();
  for (;;) {
    drawField(p, options.shown);
    const std::string line = ReadTypedLine(p, 0, options.list);
    SetColour(p, kNormal);
    ClearPromptLines(p, p.layout.bottomRow);
    if (options.list != nullptr && options.list->picked) {
      f.fieldKind = FieldKind::Text;
      return line;  // a listed name, not a typed entry: the checks below are not for it
    }
    const std::string entry = KeyboardItem(line);
    const int length = static_cast<int>(entry.size());
    if (length == 0 && options.keepShown) return std::string(options.shown);
    // A double quote could never be written back into a setup or data file.
    if (length == 0 || length > f.fieldMaxLength || entry.find('"') != std::string::npos) {
      Beep(p);
      continue;
    }
    const double number = TextToNumber(entry);
    if (f.fieldKind == FieldKind::Number && number == 0 && !isZeroSpelling(entry)) {
      refuse(p, 3);
      continue;
    }
    if (f.fieldKind == FieldKind::Integer &&
        (number != std::floor(number) || (number == 0 && entry != "0"))) {
      refuse(p, 1);
      continue;
    }
    if (entry == "0" && !options.zeroAllowed) {
      refuse(p, 2);
      continue;
    }
    f.fieldKind = FieldKind::Text;
    return entry;
  }
}

std::string AskField(Program& p, FieldKind kind, int maxLength, const FieldOptions& options) {
  p.field.fieldKind = kind;
  p.field.fieldMaxLength = maxLength;
  return EditField(p, options);
}

double EditNumberField(Program& p, FieldKind kind, const FieldOptions& options) {
  return TextToNumber(AskField(p, kind, kNumberFieldLength, options));
}

}  // namespace qm
