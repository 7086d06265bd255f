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

void drawField(Program& p) {
  FieldState& f = p.field;
  SetCursor(p, f.fieldRow, f.fieldColumn, 1);
  Print(p, std::string(static_cast<size_t>(std::max(0, p.layout.lastColumn - f.fieldColumn)), ' '));
  SetCursor(p, f.fieldRow, f.fieldColumn - 1, 1);
  SetColour(p, kInverse);
  Print(p, "{");
  Print(p, std::string(static_cast<size_t>(std::max(0, f.fieldMaxLength)), ' '));
  Print(p, "}");
  SetCursor(p, f.fieldRow, f.fieldColumn, 1);
  Print(p, f.fieldDefault);
  SetCursor(p, f.fieldRow, f.fieldColumn, 1);
}

// Writes a refusal notice on the bottom row (where the cursor stands) and beeps.
void refuse(Program& p, int messageNumber) {
  Print(p, p.message(messageNumber));
  Beep(p);
}

}  // namespace

void EditField(Program& p) {
  FieldState& f = p.field;
  f.fieldRow = p.screen.cursorRow();
  f.fieldColumn = p.screen.cursorCol();
  for (;;) {
    drawField(p);
    const std::string entry = KeyboardItem(ReadTypedLine(p));
    SetColour(p, kNormal);
    ClearPromptLines(p, p.layout.bottomRow);
    f.fieldLength = static_cast<int>(entry.size());
    if (f.fieldLength == 0 && f.keepDefault) {
      f.fieldValue = f.fieldDefault;
      return;
    }
    // A double quote could never be written back into a setup or data file.
    if (f.fieldLength == 0 || f.fieldLength > f.fieldMaxLength ||
        entry.find('"') != std::string::npos) {
      Beep(p);
      continue;
    }
    f.fieldNumber = TextToNumber(entry);
    if (f.fieldKind == FieldKind::Number && f.fieldNumber == 0 && !isZeroSpelling(entry)) {
      refuse(p, 3);
      continue;
    }
    if (f.fieldKind == FieldKind::Integer &&
        (f.fieldNumber != std::floor(f.fieldNumber) || (f.fieldNumber == 0 && entry != "0"))) {
      refuse(p, 1);
      continue;
    }
    if (entry == "0" && !f.zeroAllowed) {
      refuse(p, 2);
      continue;
    }
    f.fieldKind = FieldKind::Text;
    f.fieldValue = entry;
    return;
  }
}

std::string AskField(Program& p, FieldKind kind, int maxLength, std::string_view shown) {
  FieldState& f = p.field;
  f.fieldKind = kind;
  f.fieldMaxLength = maxLength;
  f.fieldDefault = shown;
  EditField(p);
  f.fieldDefault.clear();
  return f.fieldValue;
}

std::string EditNumberField(Program& p, FieldKind kind) { return AskField(p, kind, kNumberFieldLength); }

}  // namespace qm
