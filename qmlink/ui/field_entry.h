#pragma once
// Typed field entry: a bracketed field at the cursor with a default, one typed
// line, and the checks of the field's kind. Refused entries are offered again,
// so the caller always receives an acceptable text.
#include <span>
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
  std::span<const ListChoice> choices = {};  // names of a list on screen the arrow keys pick from

  // An empty entry keeps `value`, which the field shows (none: the empty entry is taken).
  static FieldOptions Keep(std::string_view value = {}) { return {value, true, false, {}}; }
  // The same options with a lone "0" taken or not.
  FieldOptions zero(bool allowed) const { return {shown, keepShown, allowed, choices}; }
  // The same options with names to pick from.
  FieldOptions picking(std::span<const ListChoice> names) const { return {shown, keepShown, zeroAllowed, names}; }
};

// The field of the kind and length in p.field at the cursor; returns the
// accepted entry. A validated entry puts field.fieldKind back to text.
std::string EditField(Program& p, const FieldOptions& options = {});

// One question's field at the cursor. Returns the entry.
std::string AskField(Program& p, FieldKind kind, int maxLength, const FieldOptions& options = {});

// A number field with room for nine characters (numbers of the data screens);
// returns the number of the entry.
constexpr int kNumberFieldLength = 9;
double EditNumberField(Program& p, FieldKind kind, const FieldOptions& options = {});

}  // namespace qm
