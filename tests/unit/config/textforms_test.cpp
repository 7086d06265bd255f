/*
 * Pins the exact characters numbers take as text, the values read back from text, the rounding to
 * whole numbers, and the treatment of quoted and typed items. The tests share no state: they pass
 * inputs to free functions and compare exactly, so one changed blank or last digit fails. Calls
 * expected to fail go through ErrorNumberOf, which gives the raised error's number for comparison.
 */
#include "config/textforms.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;

// Serves both directions: text is the expected result for PrintForm and HexText, but the input for
// TextToNumber.
struct NumberText {
  double x;
  std::string text;
};

// The first place belongs to the sign, and the zero before the point is dropped. 1234567890123456
// just fits the 16 digits; 1e16 would need 17 and takes an exponent.
TEST(PrintForm, SignDigitsAndTrailingBlank) {
  const NumberText cases[] = {
      {80, " 80 "},
      {-1, "-1 "},
      {0, " 0 "},
      {-0.0, " 0 "},
      {2.5, " 2.5 "},
      {123.456, " 123.456 "},
      {0.5, " .5 "},
      {0.25, " .25 "},
      {-0.5, "-.5 "},
      {0.05, " 5E-002 "},
      {-1.25e-300, "-1.25E-300 "},
      {1.5e20, " 1.5E+020 "},
      {1e16, " 1E+016 "},
      {1234567890123456, " 1234567890123456 "},
      {1.0 / 3, " .3333333333333333 "},
      {0.1f, " .1000000014901161 "},          // a single shows its exact value
      {1234567890123456.5, " 1234567890123456 "},  // a half at the 16th digit goes to even
      {1234567890123457.5, " 1234567890123458 "},
      {0.09999999999999999999, " .1 "},       // rounding moves the exponent
  };
  for (const auto& c : cases) EXPECT_EQ(PrintForm(c.x), c.text) << c.x;
}

TEST(PrintForm, ShortAndPlainFormsDropTheBlanks) {
  const struct {
    double x;
    std::string shortForm, plainForm;
  } cases[] = {
      {5, " 5", "5"}, {-5, "-5", "-5"}, {40, " 40", "40"},
      {0, " 0", "0"}, {-0.5, "-.5", "-.5"}, {1e16, " 1E+016", "1E+016"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortForm(c.x), c.shortForm) << c.x;
    EXPECT_EQ(PlainForm(c.x), c.plainForm) << c.x;
  }
}

TEST(PrintForm, NonFiniteValuesStillGiveAText) {
  EXPECT_EQ(PrintForm(INFINITY), " INF ");
  EXPECT_EQ(PrintForm(-INFINITY), "-INF ");
  EXPECT_EQ(PictureForm("##", NAN), "%NAN ");
}

// A value that does not fit comes out as % and its print form without the leading blank. Without a
// + in the picture, a minus uses up a digit place. Halves round up here: 0.5 in "##" gives 1,
// where NearestWhole's rule would give 0.
TEST(PictureForm, LaysOutDigitsRoundsAndOverflows) {
  const struct {
    std::string picture;
    double x;
    std::string text;
  } cases[] = {
      {"###.##", 3.14159, "  3.14"},
      {"#.##", 0.005, "0.01"},
      {"+##.##", -5.25, " -5.25"},
      {"+##.##", 5.25, " +5.25"},
      {".#####", 0.5, ".50000"},
      {".#####", 0, "%0 "},  // no integer position for the digit 0
      {"########", 7, "       7"},
      {"##", 123, "%123 "},
      {"##.##", -12.5, "%-12.5 "},  // the sign makes it too wide
      {"#.##", 2.675, "2.68"},      // rounded from its 16-digit text
      {"###.##", 999.996, "%999.996 "},  // the carry adds a fourth integer digit
      {"#.##", 0.996, "1.00"},      // carry out of a number below 1
      {"##", 0.5, " 1"},
      {"##", 0.4, " 0"},
      {"###.###", 1.5e-5, "  0.000"},
      {"###", 1.5e20, "%1.5E+020 "},
      {"###.##", -0.001, " -0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureForm(c.picture, c.x), c.text) << c.picture << " " << c.x;
}

// Reading stops at the first character that cannot continue the number, and no number at all gives
// 0. An exponent without digits is ignored, so "1E+" is 1. Values too large stop at DBL_MAX
// instead of raising an error.
TEST(TextToNumber, ReadsTheNumberAtTheStart) {
  const NumberText cases[] = {
      {31, "&H1F"},   {255, "&hff"},  {15, "&O17"},   {0, "&H"},
      {100, "1E2"},   {150, "1.5D+2"}, {0.2, "2e-1"}, {1, "1E+"},
      {-0.5, "-.5X"}, {0, "X1"},      {1, "1 2"},     {42, " \t\n42"},
      {3.5, "+3.5"},  {12, "12abc"},  {123, "000123"}, {1, "1."},
      {0, ""},        {0, "-"},       {0, "."},       {0, "0e999999"},
      {DBL_MAX, "1e999"}, {-DBL_MAX, "-1e999"}, {0, "1e-999"},
      {DBL_MAX, std::string(400, '9')},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.x) << '"' << c.text << '"';
}

TEST(WholeNumbers, NearestGoesToEvenAndWholePartDown) {
  const struct {
    double x, nearest, whole;
  } cases[] = {
      {2.5, 2, 2},   {3.5, 4, 3},    {-2.5, -2, -3}, {12.5, 12, 12},
      {33.5, 34, 33}, {2.4, 2, 2},   {-0.6, -1, -1}, {-2, -2, -2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestWhole(c.x), c.nearest) << c.x;
    EXPECT_EQ(WholePart(c.x), c.whole) << c.x;
  }
}

// Rounding comes before the range check: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
// and fails.
TEST(WholeNumbers, ToIntegerKeepsTo16Bits) {
  EXPECT_EQ(ToInteger(32767.4), 32767);
  EXPECT_EQ(ToInteger(-32768.5), -32768);  // the half goes to the even -32768
  EXPECT_EQ(ToInteger(-1.5), -2);
  // NaN compares false with everything, so a check that only asks "too low or too high" would let
  // it through.
  for (double x : {32767.5, 32768.0, -32769.0, 1e300, double(NAN)}) {
    EXPECT_EQ(ErrorNumberOf([&] { ToInteger(x); }), 6) << x;
  }
}

// Takes -32768 to 65535 after rounding, negatives as two's complement, so -1 and 65535 share a
// text. 255.5 rounds to 256, hex 100.
TEST(HexText, CapitalDigitsOfThe16BitValue) {
  const NumberText cases[] = {
      {0, "0"}, {31, "1F"}, {-1, "FFFF"}, {65535, "FFFF"}, {-32768, "8000"}, {255.5, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexText(c.x), c.text) << c.x;
  for (double x : {65536.0, -32769.0, double(NAN)}) EXPECT_EQ(ErrorNumberOf([&] { HexText(x); }), 6) << x;
}

TEST(UpperCase, LettersAndTheAccentedLettersOfCodePage437) {
  EXPECT_EQ(UpperCase("abc xyz {1}"), "ABC XYZ {1}");
  // These bytes are negative where char is signed, which matters to any table lookup or comparison
  // by character.
  const std::string lower = "\x84\x94\x81\x82\xA4\x86\x87";
  const std::string upper = "\x8E\x99\x9A\x90\xA5\x8F\x80";
  EXPECT_EQ(UpperCase(lower), upper);
  EXPECT_EQ(UpperCase(upper), upper);
  EXPECT_EQ(UpperCase("\x85\xE1"), "\x85\xE1");  // letters without a capital here stay
}

TEST(QuotedItem, NeverHoldsADoubleQuoteInside) {
  const struct {
    std::string text, item;
  } cases[] = {
      {"", "\"\""},
      {"A, B", "\"A, B\""},
      {"Site \"1\"", "\"Site '1'\""},  // as read from a hand-edited file
      {"\"", "\"'\""},
      {"it's", "\"it's\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedItem(c.text), c.item) << c.text;
}

// A quoted item runs to the next quote or the line's end and may hold commas; an unquoted one ends
// at the comma and keeps its trailing blanks.
TEST(KeyboardItem, TextItemRuleOnATypedLine) {
  const struct {
    std::string line, item;
  } cases[] = {
      {" \t\"A,B\" rest", "A,B"},
      {"ABC, DEF", "ABC"},
      {"  ABC  ", "ABC  "},
      {"\"open", "open"},
      {"", ""},
      {"   ", ""},
      {std::string(300, 'a'), std::string(255, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyboardItem(c.line), c.item) << c.line;
}

}  // namespace
}  // namespace qm
