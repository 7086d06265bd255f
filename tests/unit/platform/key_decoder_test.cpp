/*
 * Checks the two decoders that turn input into the bytes of a key, one for typed characters and
 * one for terminal keys. Tables pair inputs with the whole DecodedKey expected, which Key builds
 * for the successful cases.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using std::string_literals::operator""s;

DecodedKey Key(std::string key) { return {DecodedKey::Kind::Key, std::move(key)}; }

TEST(KeyDecoder, TypedCharacters) {
  struct Case { char32_t typed; DecodedKey expected; };
  // Both line ends give "\r", and both 8 and 127 give "\b"; é becomes the one byte 0x82.
  const Case cases[] = {
      {'\r', Key("\r")},   {'\n', Key("\r")}, {8, Key("\b")},     {127, Key("\b")},
      {'\t', Key("\t")},   {27, Key("\x1b")}, {'a', Key("a")},    {'7', Key("7")},
      {U'é', Key("\x82")}, {U'Ñ', Key("\xA5")}, {3, Key("\x03")},
      {U'€', {DecodedKey::Kind::Refused, ""}}, {U'ł', {DecodedKey::Kind::Refused, ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTypedChar(c.typed), c.expected) << int(c.typed);
}

TEST(KeyDecoder, KeysWithoutACharacterGiveCodeZeroAndTheScanCode) {
  struct Case { TerminalKey key; std::string expected; };
  // The s suffix keeps the leading zero byte: Up is the two bytes 0 and 'H', where a plain literal
  // would end at the zero and give an empty string.
  const Case cases[] = {
      {TerminalKey::Up, "\0H"s},     {TerminalKey::Down, "\0P"s},     {TerminalKey::Left, "\0K"s},
      {TerminalKey::Right, "\0M"s},  {TerminalKey::Home, "\0G"s},     {TerminalKey::End, "\0O"s},
      {TerminalKey::PageUp, "\0I"s}, {TerminalKey::PageDown, "\0Q"s}, {TerminalKey::Insert, "\0R"s},
      {TerminalKey::Delete, "\0S"s}, {TerminalKey::F1, "\0;"s},       {TerminalKey::F2, "\0<"s},
      {TerminalKey::F9, "\0C"s},     {TerminalKey::F10, "\0D"s},      {TerminalKey::Backspace, "\b"},
      {TerminalKey::Enter, "\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTerminalKey(c.key), Key(c.expected)) << int(c.key);
  EXPECT_EQ(DecodeTerminalKey(TerminalKey::Other).kind, DecodedKey::Kind::Ignored);
}

}  // namespace
}  // namespace qm
