#pragma once
// Turns what the terminal delivers (typed characters and the function keys it
// recognises) into the program's keys: one code page 437 byte, or code 0 and
// the PC scan code for a key without a character.
#include <string>

namespace qm {

// The terminal keys the program knows, apart from typed characters.
enum class TerminalKey {
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Backspace, Enter, BackTab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Other,  // anything else the terminal reports (mouse, unknown keys)
};

struct DecodedKey {
  enum class Kind {
    Key,      // `key` holds the program's key
    Refused,  // a typed character code page 437 lacks: the caller beeps
    Ignored,  // nothing for the program
  };
  Kind kind = Kind::Ignored;
  std::string key;
  bool operator==(const DecodedKey&) const = default;
};

// A typed character (a Unicode code point; control codes included).
DecodedKey DecodeTypedChar(char32_t ch);
DecodedKey DecodeTerminalKey(TerminalKey key);

}  // namespace qm
