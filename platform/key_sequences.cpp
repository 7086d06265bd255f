#include "platform/key_sequences.h"

#include <cstddef>
#include <cstdint>

namespace qm {
namespace {

constexpr char kEsc = '\x1b';
// Longer than any key's sequence: what grows past this is no key and goes.
constexpr std::size_t kLongestSequence = 32;

// How the bytes at the front decode: `length` bytes make `key`; length 0
// when they are the start of something not complete yet.
struct Parsed {
  std::size_t length = 0;
  DecodedKey key;
};

const DecodedKey kRefused{DecodedKey::Kind::Refused, {}};
const DecodedKey kIgnored{};

DecodedKey KeyOf(TerminalKey key) { return DecodeTerminalKey(key); }
DecodedKey FunctionKey(int n) {
  return KeyOf(static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + n - 1));
}

std::uint8_t ByteAt(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }
bool IsParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// One UTF-8 character. An invalid lead byte, or a character broken off by a
// byte that cannot continue it, is refused up to that byte; the byte itself
// starts afresh.
Parsed ParseUtf8(std::string_view s) {
  const std::uint8_t lead = ByteAt(s, 0);
  std::size_t length;
  char32_t ch;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // shorter forms exist
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return {1, kRefused};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == s.size()) return {};
    const std::uint8_t b = ByteAt(s, i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {i, kRefused};
    ch = (ch << 6) | (b & 0x3F);
  }
  return {length, DecodeTypedChar(ch)};
}

// The key of "ESC [ n ~" (also ending in ^ @ $ for the Shift and Ctrl forms
// of some terminals).
DecodedKey NumberedKey(int n) {
  switch (n) {
    case 1: case 7: return KeyOf(TerminalKey::Home);
    case 2: return KeyOf(TerminalKey::Insert);
    case 3: return KeyOf(TerminalKey::Delete);
    case 4: case 8: return KeyOf(TerminalKey::End);
    case 5: return KeyOf(TerminalKey::PageUp);
    case 6: return KeyOf(TerminalKey::PageDown);
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11);
    case 23: case 24: return FunctionKey(n - 12);
    default: return kIgnored;
  }
}

// The key of a sequence with the parameters `params` (the modifiers after
// ";" do not change the key) and the final byte.
DecodedKey SequenceKey(std::string_view params, char final, bool ss3) {
  // A private marker (< = > ?) begins reports and replies, never a key.
  if (!params.empty() && params[0] >= '<') return kIgnored;
  int number = 0;
  for (std::size_t i = 0; i < params.size() && params[i] >= '0' && params[i] <= '9' && number < 1000; ++i)
    number = number * 10 + (params[i] - '0');
  switch (final) {
    case 'A': return KeyOf(TerminalKey::Up);
    case 'B': return KeyOf(TerminalKey::Down);
    case 'C': return KeyOf(TerminalKey::Right);
    case 'D': return KeyOf(TerminalKey::Left);
    case 'H': return KeyOf(TerminalKey::Home);
    case 'F': return KeyOf(TerminalKey::End);
    case 'P': case 'Q': case 'R': case 'S': return FunctionKey(final - 'P' + 1);
    default: break;
  }
  if (!ss3) {
    if (final == 'Z') return KeyOf(TerminalKey::BackTab);
    if (final == '~' || final == '^' || final == '@' || final == '$') return NumberedKey(number);
    return kIgnored;
  }
  // The numeric keypad in its application mode gives its own characters.
  if (final == 'M') return KeyOf(TerminalKey::Enter);
  if (final >= 'j' && final <= 'y') return DecodeTypedChar(static_cast<char32_t>("*+,-./0123456789"[final - 'j']));
  if (final == 'X') return DecodeTypedChar('=');
  return kIgnored;
}

// "ESC [" or "ESC O", parameters, intermediates, final byte. A byte that
// cannot be part of it ends the sequence there unread.
Parsed ParseSequence(std::string_view s) {
  const bool ss3 = s[1] == 'O';
  std::size_t i = 2;
  if (!ss3 && i < s.size() && s[i] == '[') {  // the Linux console's F1 to F5
    if (s.size() < 4) return {};
    const char final = s[3];
    if (final >= 'A' && final <= 'E') return {4, FunctionKey(final - 'A' + 1)};
    return {IsFinal(ByteAt(s, 3)) ? 4u : 3u, kIgnored};
  }
  while (i < s.size() && IsParameter(ByteAt(s, i))) ++i;
  const std::size_t paramsEnd = i;
  if (!ss3 && i < s.size() && s[i] == '$') return {i + 1, SequenceKey(s.substr(2, paramsEnd - 2), '$', false)};
  while (!ss3 && i < s.size() && IsIntermediate(ByteAt(s, i))) ++i;
  if (i == s.size()) return {i >= kLongestSequence ? i : 0, kIgnored};
  if (!IsFinal(ByteAt(s, i)) || i != paramsEnd) return {IsFinal(ByteAt(s, i)) ? i + 1 : i, kIgnored};
  return {i + 1, SequenceKey(s.substr(2, paramsEnd - 2), s[i], ss3)};
}

Parsed Parse(std::string_view s) {
  const std::uint8_t b = ByteAt(s, 0);
  if (b >= 0x80) return ParseUtf8(s);
  if (b != 0x1b) return {1, DecodeTypedChar(b)};
  if (s.size() == 1) return {};
  if (s[1] == '[' || s[1] == 'O') return ParseSequence(s);
  return {1, DecodeTypedChar(b)};  // Esc, then another key (Alt and a key gives these two)
}

// What incomplete bytes are once nothing more has come: an Esc alone, or Esc
// and "[" or "O" typed quickly, are those keys; a sequence cut off is
// swallowed; a character cut off is refused.
Parsed GiveUp(std::string_view s) {
  if (s[0] == kEsc) return s.size() <= 2 ? Parsed{1, DecodeTypedChar(0x1b)} : Parsed{s.size(), kIgnored};
  return {s.size(), kRefused};
}

}  // namespace

void KeySequences::feed(std::string_view bytes, Time now) {
  if (bytes.empty()) return;
  held_.append(bytes);
  lastByte_ = now;
}

std::optional<DecodedKey> KeySequences::next(Time now) {
  if (held_.empty()) return std::nullopt;
  Parsed parsed = Parse(held_);
  if (parsed.length == 0) {
    if (now - lastByte_ < kQuietTime) return std::nullopt;
    parsed = GiveUp(held_);
  }
  held_.erase(0, parsed.length);
  return parsed.key;
}

std::optional<KeySequences::Time> KeySequences::decidedAt() const {
  if (held_.empty() || Parse(held_).length != 0) return std::nullopt;
  return lastByte_ + kQuietTime;
}

}  // namespace qm
