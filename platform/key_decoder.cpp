/*
 * Maps typed characters and recognised terminal keys to one common form, so that callers need not
 * know which way a key came. Enter and Backspace give the same result from either function.
 */
#include "platform/key_decoder.h"

#include <utility>

#include "platform/cp437.h"

namespace qm {
namespace {

DecodedKey Key(std::string key) { return {DecodedKey::Kind::Key, std::move(key)}; }
// Built from a list of two characters because a C string would end at the leading zero.
DecodedKey ScanCode(char code) { return Key(std::string{'\0', code}); }

}  // namespace

DecodedKey DecodeTypedChar(char32_t ch) {
  switch (ch) {
    case '\r':
    case '\n': return Key("\r");
    case 8:
    case 127: return Key("\b");  // terminals send DEL for Backspace
    default: break;
  }
  auto byte = UnicodeToCp437(ch);
  // Refused, unlike Ignored, tells the caller that something was typed.
  if (!byte) return {DecodedKey::Kind::Refused, {}};
  return Key(std::string(1, static_cast<char>(*byte)));
}

DecodedKey DecodeTerminalKey(TerminalKey key) {
  switch (key) {
    case TerminalKey::Up: return ScanCode('H');
    case TerminalKey::Down: return ScanCode('P');
    case TerminalKey::Left: return ScanCode('K');
    case TerminalKey::Right: return ScanCode('M');
    case TerminalKey::Home: return ScanCode('G');
    case TerminalKey::End: return ScanCode('O');
    case TerminalKey::PageUp: return ScanCode('I');
    case TerminalKey::PageDown: return ScanCode('Q');
    case TerminalKey::Insert: return ScanCode('R');
    case TerminalKey::Delete: return ScanCode('S');
    case TerminalKey::Backspace: return Key("\b");
    case TerminalKey::Enter: return Key("\r");
    case TerminalKey::BackTab: return ScanCode('\x0F');
    case TerminalKey::F11: return ScanCode('\x85');
    case TerminalKey::F12: return ScanCode('\x86');
    case TerminalKey::Other: return {};
    default: break;
  }
  // F1 to F10 have the consecutive scan codes 0x3B (";") to 0x44 ("D").
  int n = static_cast<int>(key) - static_cast<int>(TerminalKey::F1);
  // F3 gives n = 2 and so "=" (0x3D). A TerminalKey without a case above also ends up here, so a
  // new one needs its own case.
  return ScanCode(static_cast<char>(';' + n));
}

}  // namespace qm
