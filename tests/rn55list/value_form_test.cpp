/*
 * Checks that a value is either shown exactly in five positions or refused with a reason.
 * ReadValue turns the text into a number and FiveDigitForm turns that back into text; the first
 * test follows accepted values through both, the second reads the ItemError that ReadValue raises.
 */
#include <gtest/gtest.h>

#include "error_text.h"
#include "list_error.h"
#include "resistor_value.h"

namespace rn55 {
namespace {

struct FormCase {
  const char* written;  // as in RN55.DAT
  const char* shown;    // in the five positions
};

// Plain ohms go up to 99999; 100000 would need six positions and becomes 100k. Short values are
// filled up to three figures, as 4.7 to 4.70, and surplus zeros go, as in 00010.200.
TEST(ResistorValue, ShowsEachRangeExactlyInFivePositions) {
  const FormCase cases[] = {
      {"0.01", "0.01"},      {"4.7", "4.70"},    {"10", "10.0"},     {"10.2", "10.2"},   {"12.34", "12.34"},
      {"97.6", "97.6"},      {"100", "100"},     {"100.5", "100.5"}, {"4.99k", "4990"},  {"4990", "4990"},
      {"1.5K", "1500"},      {"99999", "99999"}, {"100000", "100k"}, {"0.1M", "100k"},   {"976k", "976k"},
      {"1M", "1.00M"},       {"1.02M", "1.02M"}, {"10M", "10.0M"},   {"97.6M", "97.6M"}, {"999M", "999M"},
      {"00010.200", "10.2"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.written);
    const auto shown = FiveDigitForm(ReadValue(c.written));
    // An empty result must end the test here, before it is dereferenced.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, c.shown);
  }
}

struct RefusalCase {
  const char* written;
  const char* reason;  // a part of the reason given
};

TEST(ResistorValue, RefusesWhatTheListCannotShowAsItIs) {
  const RefusalCase cases[] = {
      {"", "not a value"},
      {"abc", "not a value"},
      {"10.", "not a value"},
      {".5", "not a value"},
      {"-10", "not a value"},
      {"1e3", "not a value"},
      {"4.99kk", "not a value"},
      {"1.0.2", "not a value"},
      {"10 2", "not a value"},
      {"1234567890123456789", "not a value"},
      {"0", "is 0 ohms"},
      {"0.00k", "is 0 ohms"},
      {"4.999", "finer than 0.01"},
      {"1000M", "larger than 999M"},
      {"999999999999999999", "larger than 999M"},
      {"123456", "more figures"},
      {"100.5k", "more figures"},
      {"1000.5", "more figures"},
      {"1.005M", "more figures"},
      {"10.25M", "more figures"},
  };
  // 100.5k is refused because 100500 has six digits and the k form would need a sixth position
  // too.
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string reason = test::ErrorText<ItemError>([&] { ReadValue(c.written); });
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

}  // namespace
}  // namespace rn55
