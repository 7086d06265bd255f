#include "ui/field_entry.h"

#include <string>

#include "config/textforms.h"
#include "data/report_answers.h"
#include "ui/console.h"
#include "ui/line_editor.h"

namespace qm {
namespace {

EntryKind EntryKindOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::Number: return EntryKind::Number;
    case FieldKind::Integer: return EntryKind::Integer;
    case FieldKind::Text: break;
  }
  return EntryKind::Text;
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
    if (entry.empty() && options.keepShown) return std::string(options.shown);
    // The checks the report questions share (data/report_answers.h).
    if (const auto refusal = EntryRefusal(entry, EntryKindOf(kind), maxLength, options.zeroAllowed)) {
      if (refusal->message == kFieldRefusal) {
        Beep(p);
      } else {
        refuse(p, refusal->message);
      }
      continue;
    }
    return entry;
  }
}

double EditNumberField(Program& p, FieldKind kind, const FieldOptions& options) {
  return TextToNumber(AskField(p, kind, kNumberFieldLength, options));
}

}  // namespace qm
