#pragma once
// Typed field entry: a bracketed field at the cursor with a default, one typed
// line, and the checks of the field's kind. Refused entries are offered again,
// so the caller always receives an acceptable text in field.fieldValue.
#include "program.h"

namespace qm {

void EditField(Program& p);
// EditField with room for nine characters (numbers of the data screens).
void EditNumberField(Program& p);

}  // namespace qm
