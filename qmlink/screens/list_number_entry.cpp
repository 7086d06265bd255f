#include <string>

#include "screens/colour_setup.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {

void ShowEntryPrompt(Program& p) {
  const Layout& l = p.layout;
  const std::string& prompt = p.message(12);
  const std::string& enter = p.message(5);
  ClearPromptLines(p, l.bottomRow);
  if (prompt.size() + enter.size() > 78) {
    // Too long for one row: the prompt goes on the row above.
    SetCursor(p, l.bottomRow - 1, 1, 0);
    Print(p, prompt);
    SetCursor(p, l.bottomRow, 1, 0);
    p.console.promptExtraLines = 2;
  } else {
    SetCursor(p, l.bottomRow, 1, 0);
    Print(p, prompt);
    // The request to press Enter ends in the column before the last one.
    SetCursor(p, l.bottomRow, l.lastColumn - static_cast<int>(enter.size()), 0);
  }
  Print(p, enter);
  p.field.keepDefault = true;
  p.field.fieldKind = FieldKind::Integer;
  p.field.fieldMaxLength = 2;
}

std::optional<int> ListNumberEntry(Program& p, int highest, int row, int column) {
  FieldState& f = p.field;
  for (;;) {
    SetCursor(p, row, column, 1);
    // Each try is a whole-number field: a validated entry has put the kind
    // back to text, and a later field must still refuse fractions and words.
    f.fieldKind = FieldKind::Integer;
    f.fieldDefault.clear();
    EditField(p);
    SetCursor(p, row, column - 1, 1);
    PrintLine(p, "    ");  // the field and its brackets go
    if (f.fieldLength == 0) return std::nullopt;
    const double n = f.fieldNumber;
    if (n >= 1 && n <= highest) return static_cast<int>(n) - 1;
    Beep(p);
    ShowEntryPrompt(p);
  }
}

}  // namespace qm
