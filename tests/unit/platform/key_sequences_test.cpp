#include "platform/key_sequences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qm {
namespace {

using std::chrono::milliseconds;

// Keys written readably, so a failure shows what came: "a", "\0H" as "0H",
// "refused", "ignored".
std::string Describe(const DecodedKey& key) {
  if (key.kind == DecodedKey::Kind::Refused) return "refused";
  if (key.kind == DecodedKey::Kind::Ignored) return "ignored";
  std::string text;
  for (unsigned char c : key.key) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    text += c == 0 ? "0" : c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : hex;
  }
  return text;
}

// Everything the bytes give when they arrive at once and the terminal is
// quiet afterwards.
std::vector<std::string> KeysOf(const std::string& bytes) {
  KeySequences keys;
  keys.feed(bytes, milliseconds{0});
  std::vector<std::string> got;
  for (const milliseconds now : {milliseconds{0}, KeySequences::kQuietTime})
    while (auto key = keys.next(now)) got.push_back(Describe(*key));
  EXPECT_TRUE(keys.empty()) << "bytes left over";
  return got;
}

using Keys = std::vector<std::string>;

TEST(KeySequences, CharactersInUtf8) {
  const struct { std::string bytes; Keys keys; } cases[] = {
      {"a7\r", {"a", "7", "\\x0D"}},
      {"\x7f", {"\\x08"}},          // the Backspace of most terminals
      {"é", {"\\x82"}},             // code page 437's e-acute
      {"ÄÑ", {"\\x8E", "\\xA5"}},
      {"€", {"refused"}},           // a character code page 437 lacks
      // No UTF-8: one refusal for each invalid byte or broken character,
      // and the byte that broke it counts afresh.
      {"\xE9", {"refused"}},
      {"\xE9\xE9\xE9", {"refused", "refused", "refused"}},
      {"\xE9" "A", {"refused", "A"}},
      {"\xE2\x82" "A", {"refused", "A"}},
      {"\x80\xBF", {"refused", "refused"}},
      {"\xC0\xAF", {"refused", "refused"}},       // an overlong "/"
      {"\xED\xA0\x80", {"refused", "refused", "refused"}},  // a surrogate
      {"\xF4\x90\x80\x80", {"refused", "refused", "refused", "refused"}},  // past U+10FFFF
      {"\xE2\x82", {"refused"}},    // cut off, nothing follows
  };
  for (const auto& c : cases) EXPECT_EQ(KeysOf(c.bytes), c.keys) << c.bytes;
}

TEST(KeySequences, KeysInEitherFormAndWithModifiers) {
  const struct { std::string bytes; Keys keys; } cases[] = {
      {"\x1b[A", {"0H"}},  {"\x1bOA", {"0H"}},  {"\x1b[B", {"0P"}},  {"\x1bOB", {"0P"}},
      {"\x1b[C", {"0M"}},  {"\x1bOC", {"0M"}},  {"\x1b[D", {"0K"}},  {"\x1bOD", {"0K"}},
      {"\x1b[H", {"0G"}},  {"\x1bOH", {"0G"}},  {"\x1b[1~", {"0G"}}, {"\x1b[7~", {"0G"}},
      {"\x1b[F", {"0O"}},  {"\x1bOF", {"0O"}},  {"\x1b[4~", {"0O"}}, {"\x1b[8~", {"0O"}},
      {"\x1b[2~", {"0R"}}, {"\x1b[3~", {"0S"}}, {"\x1b[5~", {"0I"}}, {"\x1b[6~", {"0Q"}},
      {"\x1bOP", {"0;"}},  {"\x1bOS", {"0>"}},  {"\x1b[11~", {"0;"}}, {"\x1b[15~", {"0?"}},
      {"\x1b[17~", {"0@"}}, {"\x1b[21~", {"0D"}}, {"\x1b[23~", {"0\\x85"}}, {"\x1b[24~", {"0\\x86"}},
      {"\x1b[[A", {"0;"}}, {"\x1b[[E", {"0?"}},  // the Linux console's F1 and F5
      {"\x1b[Z", {"0\\x0F"}},
      // Shift, Alt and Ctrl do not change the key.
      {"\x1b[1;5D", {"0K"}}, {"\x1b[1;2A", {"0H"}}, {"\x1b[3;2~", {"0S"}}, {"\x1b[15;5~", {"0?"}},
      {"\x1b[1;2P", {"0;"}}, {"\x1bO5D", {"0K"}}, {"\x1b[3$", {"0S"}}, {"\x1b[2^", {"0R"}},
      // The numeric keypad in application mode.
      {"\x1bOM", {"\\x0D"}}, {"\x1bOp", {"0"}}, {"\x1bOy", {"9"}}, {"\x1bOk", {"+"}},
      // Keys one after another, as a paste or quick typing gives them.
      {"\x1b[Dx\x1bOD", {"0K", "x", "0K"}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysOf(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeySequences, EscAloneAndSequencesOfNoKeyAreNotTyped) {
  const struct { std::string bytes; Keys keys; } cases[] = {
      {"\x1b", {"\\x1B"}},
      {"\x1b\x1b", {"\\x1B", "\\x1B"}},
      {"\x1bx", {"\\x1B", "x"}},           // Alt+x
      {"\x1b[", {"\\x1B", "["}},           // Esc and "[" typed quickly
      {"\x1bO", {"\\x1B", "O"}},
      {"\x1b[99~", {"ignored"}},
      {"\x1b[200~", {"ignored"}},          // the start of a bracketed paste
      {"\x1b[E", {"ignored"}},
      {"\x1b[?1;2c", {"ignored"}},         // a reply to a query
      {"\x1b[<0;10;5M", {"ignored"}},      // a mouse report
      {"\x1b[1;5", {"ignored"}},           // cut off
      {"\x1b[1;5\r", {"ignored", "\\x0D"}},  // broken by another key
      {"\x1b[" + std::string(40, '1'), {"ignored"}},
      {"\x1b[1 q", {"ignored"}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysOf(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeySequences, WhatBeginsASequenceWaitsForTheQuietTime) {
  KeySequences keys;
  keys.feed("\x1b", milliseconds{100});
  EXPECT_FALSE(keys.next(milliseconds{100}));
  ASSERT_TRUE(keys.decidedAt());
  EXPECT_EQ(*keys.decidedAt(), milliseconds{100} + KeySequences::kQuietTime);
  EXPECT_FALSE(keys.next(milliseconds{124}));

  // The rest of the sequence in a later read, before the quiet time is over.
  keys.feed("[1;", milliseconds{110});
  EXPECT_FALSE(keys.next(milliseconds{130}));
  keys.feed("5C", milliseconds{140});
  EXPECT_FALSE(keys.decidedAt());
  ASSERT_EQ(keys.next(milliseconds{140}), DecodeTerminalKey(TerminalKey::Right));

  keys.feed("\xC3", milliseconds{200});
  EXPECT_FALSE(keys.next(milliseconds{210}));
  keys.feed("\xA9", milliseconds{215});
  ASSERT_EQ(keys.next(milliseconds{215}), DecodeTypedChar(U'é'));

  keys.feed("\x1b", milliseconds{300});
  ASSERT_EQ(keys.next(milliseconds{325}), DecodeTypedChar(27));
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(keys.decidedAt());
}

}  // namespace
}  // namespace qm
