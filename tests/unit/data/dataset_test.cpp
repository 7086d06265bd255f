#include "data/dataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;
using Readings = std::vector<std::int16_t>;

// Two readings at 0.5 units per count shown with two decimals; the last
// element of `readings` is the never-filled one.
DataSet HalfUnitSet(Readings readings = {100, -40, 0}) {
  DataSet d;
  d.unitsPerCount = 0.5;
  d.readingFormatCode = 10;
  d.readings = std::move(readings);
  d.readingCount = static_cast<int>(d.readings.size()) - 1;
  d.lastReadingIndex = d.readingCount - 1;
  d.fullScale = 100;
  d.levelValue = 5;
  d.windowMarksValid = true;
  d.customChartScale = true;
  return d;
}

TEST(ApplyOffset, ReplacesTheEarlierOffset) {
  struct Step {
    double value;
    int counts;
    double offsetValue;
    Readings readings;
  };
  // The steps run on one set, so each expected value is counted from the original 100 and -40, not
  // from the step before. At 0.5 units per count 4.35 is 8.7 counts, floored to 8: 108 and -32.
  const Step steps[] = {
      {10, 20, 10, {120, -20, 0}},
      {0, 0, 0, {100, -40, 0}},
      {-1, -2, -1, {98, -42, 0}},
      {-0.6, -2, -0.6, {98, -42, 0}},  // the floor of -1.2
      {4.35, 8, 4.35, {108, -32, 0}},  // 434.99999... hundredths still cut to 4.35
  };
  DataSet d = HalfUnitSet();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.value);
    ApplyOffset(d, s.value);
    EXPECT_EQ(d.offsetCounts, s.counts);
    EXPECT_DOUBLE_EQ(d.offsetValue, s.offsetValue);
    EXPECT_EQ(d.readings, s.readings);
    EXPECT_DOUBLE_EQ(d.fullScale, 100 + s.offsetValue);
    EXPECT_DOUBLE_EQ(d.levelValue, 5 + s.offsetValue);
    // Both flags start true in HalfUnitSet, so the first step shows that an offset clears them.
    EXPECT_FALSE(d.windowMarksValid);
    EXPECT_FALSE(d.customChartScale);
  }
}

TEST(ApplyOffset, ExactMultipleIsNotCutOneCountLow) {
  DataSet d = HalfUnitSet();
  d.unitsPerCount = 0.1;  // 0.3 / 0.1 is 2.9999999999999996
  // A plain floor would give 2 counts here; the quotient has to be taken as 3, while 8.7 above
  // still goes down to 8.
  ApplyOffset(d, 0.3);
  EXPECT_EQ(d.offsetCounts, 3);
  EXPECT_EQ(d.readings, (Readings{103, -37, 0}));
}

TEST(ApplyOffset, NoReadingsOnlyMovesTheScale) {
  // The single element is the spare one: the reading count is 0, the last index -1, and the 7 must
  // not move.
  DataSet d = HalfUnitSet({7});
  ASSERT_EQ(d.lastReadingIndex, -1);
  ApplyOffset(d, 10);
  EXPECT_EQ(d.readings, Readings{7});
  EXPECT_EQ(d.offsetCounts, 20);
  EXPECT_DOUBLE_EQ(d.fullScale, 110);
}

TEST(ApplyOffset, RefusesAnOffsetBeyondSixteenBitsChangingNothing) {
  struct Case {
    const char* what;
    Readings readings;
    double value;
    int error;
  };
  const Case cases[] = {
      {"reading 32767 + 1 count", {32763, 0, 0}, 2.5, 6},
      {"reading -32768 - 1 count", {0, -32768, 0}, -0.5, 6},
      {"count beyond 16 bits", {0, 0, 0}, 1e9, 6},
      {"not a number", {0, 0, 0}, std::nan(""), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataSet d = HalfUnitSet(c.readings);
    // The limits apply to the reading without its earlier offset: 32763 is now held as 32767, and
    // 2.5 units, 5 counts, would make it 32768. Likewise -32768 less one count does not fit.
    ApplyOffset(d, 2);  // an earlier offset of 4 counts that must survive
    const Readings before = d.readings;
    EXPECT_EQ(ErrorNumberOf([&] { ApplyOffset(d, c.value); }), c.error);
    EXPECT_EQ(d.readings, before);
    EXPECT_EQ(d.offsetCounts, 4);
    EXPECT_DOUBLE_EQ(d.offsetValue, 2);
    EXPECT_DOUBLE_EQ(d.fullScale, 102);
    EXPECT_DOUBLE_EQ(d.levelValue, 7);
  }
  DataSet noScale = HalfUnitSet();
  noScale.unitsPerCount = 0;
  EXPECT_EQ(ErrorNumberOf([&] { ApplyOffset(noScale, 1); }), 11);
}

}  // namespace
}  // namespace qm
