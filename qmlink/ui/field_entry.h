#pragma once
// Typed field entry: a bracketed field at the cursor with a default, one typed
// line, and the checks of the field's kind. Refused entries are offered again,
// so the caller always receives an acceptable text in field.fieldValue.
#include <string>
#include <string_view>

#include "program.h"

namespace qm {

// The field's settings are in p.field; the accepted entry goes to fieldValue
// (and its number to fieldNumber).
void EditField(Program& p);

// One question's field at the cursor: `shown` stands in it for the call (an
// empty entry keeps it while field.keepDefault is set). Returns the entry.
std::string AskField(Program& p, FieldKind kind, int maxLength, std::string_view shown = {});
// A field setting (keepDefault, zeroAllowed) for the questions of one scope,
// set back to false however they end.
struct FieldFlag {
  FieldFlag(Program& p, bool FieldState::*flag, bool value) : p(p), flag(flag) { p.field.*flag = value; }
  ~FieldFlag() { p.field.*flag = false; }
  FieldFlag(const FieldFlag&) = delete;
  FieldFlag& operator=(const FieldFlag&) = delete;
  Program& p;
  bool FieldState::*flag;
};

// A number field with room for nine characters (numbers of the data screens).
constexpr int kNumberFieldLength = 9;
std::string EditNumberField(Program& p, FieldKind kind);

}  // namespace qm
