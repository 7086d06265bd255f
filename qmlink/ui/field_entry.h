#pragma once
// Typed field entry: a bracketed field at the cursor with a default, one typed
// line, and the checks of the field's kind. Refused entries are offered again,
// so the caller always receives an acceptable text.
#include <string>
#include <string_view>

#include "program.h"
#include "ui/list_highlight.h"

namespace qm {

// What one question's field shows and takes, besides its kind and length.
struct FieldOptions {
  std::string_view shown;    // the value standing in the field as it is drawn
  bool keepShown = false;    // an empty entry keeps `shown` (else it is refused)
  bool zeroAllowed = false;  // a lone "0" is taken (else refused with message 2)
  // A file list on screen whose names the moving keys pick from (ReadTypedLine).
  // A picked name is the entry as it stands, whatever the field's checks
  // would make of a typed one; list->picked tells that it was picked.
  ListView* list = nullptr;

  // An empty entry keeps `value`, which the field shows (none: the empty entry is taken).
  static FieldOptions Keep(std::string_view value = {}) { return {value, true, false, nullptr}; }
  // The same options with a lone "0" taken or not.
  FieldOptions zero(bool allowed) const { return {shown, keepShown, allowed, list}; }
  // The same options with the names of `view` to pick from.
  FieldOptions picking(ListView& view) const { return {shown, keepShown, zeroAllowed, &view}; }
};

// One question's field of `kind` and `maxLength` characters at the cursor;
// returns the accepted entry.
std::string AskField(Program& p, FieldKind kind, int maxLength, const FieldOptions& options = {});

// A number field with room for nine characters (numbers of the data screens);
// returns the number of the entry.
constexpr int kNumberFieldLength = 9;
double EditNumberField(Program& p, FieldKind kind, const FieldOptions& options = {});

}  // namespace qm
