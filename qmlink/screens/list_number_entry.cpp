#include <string>

#include "config/textforms.h"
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
}

std::optional<int> ListNumberEntry(Program& p, int highest, int row, int column) {
  for (;;) {
    SetCursor(p, row, column, 1);
    // An empty entry is taken: it keeps what is in use.
    const std::string entry = AskField(p, FieldKind::Integer, 2, FieldOptions::Keep());
    SetCursor(p, row, column - 1, 1);
    PrintLine(p, "    ");  // the field and its brackets go
    if (entry.empty()) return std::nullopt;
    const double n = TextToNumber(entry);
    if (n >= 1 && n <= highest) return static_cast<int>(n) - 1;
    Beep(p);
    ShowEntryPrompt(p);
  }
}

}  // namespace qm
