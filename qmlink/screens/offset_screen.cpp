#include "screens/offset_screen.h"

#include "data/dataset.h"
#include "platform/runtime_error.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

// Message 240 tells why an offset is refused; a language file of an older
// installation may lack it, and then the general refusal stands in.
const std::string& RefusalText(const Program& p) {
  return p.message(240).empty() ? p.message(43) : p.message(240);
}

}  // namespace

void OffsetScreen(Program& p) {
  ClearScreen(p);
  SetCursor(p, p.layout.promptRow, 1, 1);
  Print(p, p.message(227) + "     ");
  const int row = p.screen.cursorRow(), column = p.screen.cursorCol();
  for (;;) {
    const double offset = EditNumberField(p, FieldKind::Number, FieldOptions{}.zero(true));
    try {
      ApplyOffset(p.data, offset);
      return;
    } catch (const RunTimeError& e) {
      if (e.number != kOverflow) throw;
      // The readings could not hold it: nothing was changed; say why and ask again.
      ClearPromptLines(p, p.layout.bottomRow);
      Print(p, RefusalText(p));
      Beep(p);
      SetCursor(p, row, column, 1);
    }
  }
}

}  // namespace qm
