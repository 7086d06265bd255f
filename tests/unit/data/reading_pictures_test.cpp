/*
 * Checks the two choices that decide how values are shown: the fields of a duration, which follow
 * the reading interval, and the picture of a reading, which follows the largest value the set can
 * hold. Each case fills only the few DataSet fields that the function under test is given to work
 * with, without decoding a block. The expected texts include leading blanks, as the short forms
 * have a fixed width.
 */
#include "data/reading_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;

TEST(FormatDuration, FieldsFollowTheInterval) {
  struct Case {
    int ticksPerSecond, intervalSeconds;
    float ticks;
    std::string text, shortText;
  };
  // Below 60 s between readings the hours run on past 24; from 60 s days split off and the short
  // form drops the seconds, from 3600 s the minutes too. 90061 s is one day, one hour, one minute
  // and one second, so each field shows up.
  const Case cases[] = {
      {1, 10, 3725, "1:02:05", "  1:02:05"},
      {1, 10, 90061, "25:01:01", " 25:01:01"},
      {1, 10, 0, "0:00:00", "  0:00:00"},
      {1, 59, 3600000, "1000:00:00", "000:00:00"},  // 1000 hours: the short form loses a digit
      {10, 10, 3729, "0:06:12", "  0:06:12"},       // 372.9 s: the fraction is dropped
      {1, 60, 90061, "1:01:01:01", "  1:01:01"},
      {1, 120, 90061, "1:01:01:01", "  1:01:01"},
      {1, 3599, 86400000, "1000:00:00:00", "000:00:00"},
      {1, 3600, 90061, "1:01:01:01", "     1:01"},
      {1, 3600, 864000, "10:00:00:00", "    10:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DataSet d;
    d.ticksPerSecond = c.ticksPerSecond;
    d.intervalSeconds = c.intervalSeconds;
    const DurationTexts t = FormatDuration(d, c.ticks);
    EXPECT_EQ(t.durationText, c.text);
    EXPECT_EQ(t.shortDurationText, c.shortText);
  }
}

TEST(FormatDuration, NoTicksPerSecondIsADivisionByZero) {
  DataSet d;
  d.ticksPerSecond = 0;
  EXPECT_EQ(ErrorNumberOf([&] { FormatDuration(d, 10); }), 11);
}

TEST(ChooseReadingFormat, PicturesByTheLargestReading) {
  struct Case {
    int kind, widthByte, maxCount;
    double unitsPerCount;
    std::string format, shortFormat;
    int code;
  };
  // The largest reading is maxCount times unitsPerCount, and each power of ten from 1 up to 10000
  // costs one decimal and lowers the code by one. Kind 81 with width byte 0x10 keeps two decimals
  // below 1000: 2.55 gets ###.##, where 0x11 gives #.####.
  const Case cases[] = {
      {144, 0x10, 255, 0.002, ".#####", ".#####", 13},   // 0.51
      {144, 0x20, 1024, 0.001, "#.####", ".####", 12},   // 1.024
      {144, 0x10, 255, 0.2, "##.###", ".###", 11},       // 51
      {144, 0x20, 1024, 0.5, "###.##", "#.##", 10},      // 512
      {144, 0x10, 1000, 1, "####.#", "##.##", 9},        // 1000 is not below 1000
      {144, 0x10, 255, 5, "####.#", "##.##", 9},         // 1275
      {144, 0x20, 1024, 10, "######", "##.#", 8},        // 10240
      {81, 0x10, 255, 0.01, "###.##", "#.##", 10},       // 2.55, two decimals on this instrument
      {81, 0x10, 255, 5, "####.#", "##.##", 9},          // but not from 1000 on
      {81, 0x11, 255, 0.01, "#.####", ".####", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxCount * c.unitsPerCount);
    DataSet d;
    d.configBlock[0] = c.kind;
    d.configBlock[2] = c.widthByte;
    d.maxCount = c.maxCount;
    d.unitsPerCount = c.unitsPerCount;
    ChooseReadingFormat(d);
    EXPECT_EQ(d.readingFormat, c.format);
    EXPECT_EQ(d.shortReadingFormat, c.shortFormat);
    EXPECT_EQ(d.readingFormatCode, c.code);
  }
}

}  // namespace
}  // namespace qm
