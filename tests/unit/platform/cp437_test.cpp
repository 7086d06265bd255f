/*
 * Checks the conversions between code page 437, Unicode and UTF-8 in both directions. Round trips
 * cover the whole code page, and fixed pairs catch an error that both directions share and a round
 * trip would miss.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Cp437, EveryByteComesBackFromItsUnicodeCharacter) {
  // The counter is an int because a byte would wrap to 0 and never reach 256.
  for (int b = 0; b < 256; ++b) {
    const char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_EQ(UnicodeToCp437(ch), b) << "byte " << b;
  }
}

TEST(Cp437, KnownCharacters) {
  struct Case { std::uint8_t byte; char32_t unicode; };
  const Case cases[] = {
      {0x01, U'☺'}, {0x03, U'♥'}, {0x04, U'♦'}, {0x10, U'►'}, {0x1B, U'←'}, {0x7F, U'⌂'},
      {'A', U'A'},  {0x80, U'Ç'}, {0x82, U'é'}, {0x9B, U'¢'}, {0xB0, U'░'}, {0xC4, U'─'},
      {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xE1, U'ß'}, {0xE6, U'µ'},
      {0xF8, U'°'}, {0xFD, U'²'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << "byte " << int(c.byte);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.byte) << "byte " << int(c.byte);
  }
}

// The beta goes one way only: 0xE1 turns back into the sharp s.
TEST(Cp437, TypedCharactersTheCodePageLacks) {
  EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1);  // looks like its sharp s
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'ő'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'😀'), std::nullopt);
}

TEST(Utf8, EncodesAndDecodesEveryLength) {
  // One character for each encoded length, from one byte to four.
  for (char32_t ch : {U'A', U'é', U'╔', U'😀'}) {
    const std::string bytes = EncodeUtf8(ch);
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(bytes, pos), ch);
    EXPECT_EQ(pos, bytes.size());
  }
  EXPECT_EQ(EncodeUtf8(U'╔'), "\xE2\x95\x94");
  // A surrogate has no UTF-8 form and gives an empty text.
  EXPECT_EQ(EncodeUtf8(0xD800), "");
}

TEST(Utf8, MalformedSequencesAreRefusedOneByteAtATime) {
  const std::string bad[] = {
      "\x80",              // continuation byte alone
      "\xC3",              // cut short
      "\xC0\xAF",          // overlong "/"
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xE2\x28\xA1",      // second byte no continuation
  };
  for (const auto& text : bad) {
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(text, pos), std::nullopt) << text;
    // Moving on by a single byte lets a caller pick up again right after the bad one.
    EXPECT_EQ(pos, 1u);
  }
}

TEST(Cp437, WholeTextsBothWays) {
  EXPECT_EQ(Cp437ToUtf8("CAF\x90 \xC9\xCD"), "CAFÉ ╔═");
  EXPECT_EQ(Utf8ToCp437("CAFÉ ╔═"), "CAF\x90 \xC9\xCD");
  // One character without a counterpart refuses the whole text.
  EXPECT_EQ(Utf8ToCp437("price €"), std::nullopt);
  EXPECT_EQ(Utf8ToCp437("\xFF"), std::nullopt);
}

}  // namespace
}  // namespace qm
