#include "screens/offset_screen.h"

#include "data/dataset.h"
#include "data/report_answers_scale.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {

void OffsetScreen(Program& p) {
  ClearScreen(p);
  SetCursor(p, p.layout.promptRow, 1, 1);
  Print(p, p.message(227) + "     ");
  const int row = p.screen.cursorRow(), column = p.screen.cursorCol();
  for (;;) {
    const AnswerResult<double> offset =
        JudgeOffset(p.data, EditNumberField(p, FieldKind::Number, FieldOptions{}.zero(true)));
    if (offset.accepted()) {
      ApplyOffset(p.data, offset.value);
      return;
    }
    // The readings could not hold it: nothing was changed; say why and ask again.
    ClearPromptLines(p, p.layout.bottomRow);
    Print(p, RefusalText(p.messages, *offset.refusal));
    Beep(p);
    SetCursor(p, row, column, 1);
  }
}

}  // namespace qm
