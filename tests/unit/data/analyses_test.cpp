// The analyses' arithmetic over small data sets: the over-range rule, the
// averages and their shares, the moving window's extremes and ties, and the
// chart scale's counts.
#include "data/analyses.h"
#include "data/dataset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/analysis_fixture.h"

namespace qm {
namespace {

using test::AnalysisFixture;
constexpr int X = 255;  // an over-range one-byte reading

DataSet Readings(const std::vector<int>& readings, double offset = 0) {
  AnalysisFixture f;
  f.load(readings);
  if (offset != 0) ApplyOffset(f.p.data, offset);
  return f.p.data;
}

TEST(WholeDataSetAverage, LeavesOutOverRangeReadingsAndTheOneAfter) {
  const DataSet d = Readings({10, 20, X, 30, 40});
  const AverageResult r = WholeDataSetAverageOf(d);
  // 70 / 3 counts, the quotient in single precision.
  EXPECT_EQ(r.resultValue, 0.5 * static_cast<double>(static_cast<float>(70.0 / 3)));
  EXPECT_EQ(r.skippedCount, 2);
  EXPECT_EQ(r.skippedPercent, 40);
}

TEST(WholeDataSetAverage, EveryReadingLeftOutGivesNoFigure) {
  const AverageResult r = WholeDataSetAverageOf(Readings({X, 5, X, X}));
  EXPECT_TRUE(std::isnan(r.resultValue));
  EXPECT_EQ(r.skippedCount, 4);
  EXPECT_EQ(r.skippedPercent, 100);
}

TEST(WholeDataSetAverage, TheShareIsCutExactly) {
  // 14 over-range readings with the one after each, and one more at the end:
  // 29 of 100, which a quotient taken first would cut to 28.
  std::vector<int> readings(100, 8);
  for (int k = 0; k < 14; ++k) readings[static_cast<size_t>(10 + 5 * k)] = X;
  readings[99] = X;
  const AverageResult r = WholeDataSetAverageOf(Readings(readings));
  EXPECT_EQ(r.skippedCount, 29);
  EXPECT_EQ(r.skippedPercent, 29);
}

TEST(OverRangeRule, TakesTheOffsetOffFirst) {
  // An offset of 2.5 units holds every reading 5 counts higher, the
  // over-range one as 260; it is still over range.
  const DataSet d = Readings({10, X, 30, 40}, 2.5);
  ASSERT_EQ(d.readings[1], 260);
  const OverRangeSum s = SumOverRange(d, 0, 3);
  EXPECT_EQ(s.skippedCount, 2);
  EXPECT_EQ(s.sum, 15 + 45);  // the averages use the readings as held
  const WindowExtremes w = MovingWindowExtremesOf(d, 1, 0, 3);
  EXPECT_EQ(w.maxSum, 45);
  EXPECT_EQ(w.minSum, 15);
}

TEST(TimeWeightedAverage, SpreadsTheSpanOverTheReferencePeriod) {
  const std::vector<int> readings = {10, 10, X, 10, 10, 10, 10, 10, 10, 10};
  const struct {
    const char* what;
    double start, end, period;
    double result;  // display units
    double spanEnd;
    bool endInside;
    int skipped, percent;
  } cases[] = {
      // Five readings of 10 counts over a period twice as long: half the plain average of 5.
      {"period twice the span", 5, 10, 10, 2.5, 9, true, 0, 0},
      {"over-range reading in the span", 0, 5, 5, 3, 4, true, 2, 40},
      {"end beyond the data", 6, 30, 4, 5, 9, false, 0, 0},
      {"fractional start", 2.4, 8, 5, 4, 7, true, 2, 35},  // 2 of 5.6
  };
  const DataSet d = Readings(readings);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeWeightedResult r = TimeWeightedAverageOf(d, c.start, c.end, c.period);
    EXPECT_DOUBLE_EQ(r.resultValue, c.result);
    EXPECT_EQ(r.spanEnd, c.spanEnd);
    EXPECT_EQ(r.endInside, c.endInside);
    EXPECT_EQ(r.skippedCount, c.skipped);
    EXPECT_EQ(r.skippedPercent, c.percent);
  }
}

struct WindowCase {
  const char* what;
  std::vector<int> readings;
  int length;
  double minSum, maxSum;  // NaN: no valid window
  int minEnd, maxEnd, minTies, maxTies, skipped;
  double minAverage, maxAverage;  // units: the sum / length x 0.5 units per count
};

const double kNone = std::nan("");

const WindowCase kWindows[] = {
    {"plain", {1, 2, 3, 4, 5}, 3, 6, 12, 3, 5, 0, 0, 0, 1, 2},
    {"one window", {1, 2, 3}, 3, 6, 6, 3, 3, 0, 0, 0, 1, 1},
    {"ties of the maximum", {3, 3, 1, 5, 0, 6}, 2, 4, 6, 3, 2, 0, 2, 0, 1, 1.5},
    // A sum that ties the minimum is not compared with the maximum.
    {"all alike", {1, 2, 3, 1, 2, 3}, 3, 6, 6, 3, 3, 3, 0, 0, 1, 1},
    {"every window holds a reading left out", {1, X, 3, X, 5}, 2, kNone, kNone, 0, 0, 0, 0, 4, kNone, kNone},
    // The first window is not valid; the only valid one is both extremes.
    {"one valid window after the first", {X, 7, 8, 9}, 2, 17, 17, 4, 4, 0, 0, 2, 4.25, 4.25},
    {"a valid sum above the over-range count", {X, 100, 100, 100, 100}, 3, 300, 300, 5, 5, 0, 0, 2, 50, 50},
    // The reading after an over-range one is left out in the first window as in the slide.
    {"over-range at the end of the first window", {1, 2, X, 4, 5, 6}, 3, kNone, kNone, 0, 0, 0, 0, 2, kNone, kNone},
    {"over-range inside the first window", {1, X, 3, 4, 5, 6, 2}, 3, 13, 15, 7, 6, 0, 0, 2, 13 / 6.0, 2.5},
};

TEST(MovingWindow, FindsTheLowestAndHighestValidWindow) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.what);
    const DataSet d = Readings(c.readings);
    const WindowExtremes w = MovingWindowExtremesOf(d, c.length, 0, d.lastReadingIndex);
    EXPECT_EQ(w.anyValid, !std::isnan(c.minSum));
    if (std::isnan(c.minSum)) {
      EXPECT_TRUE(std::isnan(w.minSum) && std::isnan(w.maxSum));
      EXPECT_TRUE(std::isnan(w.minAverage) && std::isnan(w.maxAverage));
    } else {
      EXPECT_EQ(w.minSum, c.minSum);
      EXPECT_EQ(w.maxSum, c.maxSum);
      EXPECT_DOUBLE_EQ(w.minAverage, c.minAverage);
      EXPECT_DOUBLE_EQ(w.maxAverage, c.maxAverage);
    }
    EXPECT_EQ(w.minEnd, c.minEnd);
    EXPECT_EQ(w.maxEnd, c.maxEnd);
    EXPECT_EQ(w.minTies, c.minTies);
    EXPECT_EQ(w.maxTies, c.maxTies);
    EXPECT_EQ(w.skippedCount, c.skipped);
    EXPECT_FALSE(w.stopped);
  }
}

TEST(MovingWindow, TheSpanLimitsTheWindows) {
  const DataSet d = Readings({9, 1, 2, 3, 4, 9});
  const WindowExtremes w = MovingWindowExtremesOf(d, 2, 1, 4);
  EXPECT_EQ(w.minSum, 3);
  EXPECT_EQ(w.minEnd, 3);
  EXPECT_EQ(w.maxSum, 7);
  EXPECT_EQ(w.maxEnd, 5);
  // A span shorter than the window holds no window at all.
  EXPECT_FALSE(MovingWindowExtremesOf(d, 5, 2, 5).anyValid);
}

TEST(MovingWindow, StopsWhenAskedDuringTheSlide) {
  std::vector<int> readings(4 * kStopLookSteps, 1);
  readings.back() = 9;  // the highest window comes last
  const DataSet d = Readings(readings);
  int looks = 0;
  const WindowExtremes w = MovingWindowExtremesOf(d, 1, 0, d.lastReadingIndex, [&] { return ++looks == 2; });
  EXPECT_TRUE(w.stopped);
  EXPECT_EQ(looks, 2);
  EXPECT_EQ(w.maxSum, 1);

  looks = 0;
  const WindowExtremes all = MovingWindowExtremesOf(d, 1, 0, d.lastReadingIndex, [&] { return ++looks > 99; });
  EXPECT_FALSE(all.stopped);
  EXPECT_EQ(looks, 3);  // one look every kStopLookSteps windows
  EXPECT_EQ(all.maxSum, 9);
  EXPECT_EQ(all.maxEnd, 4 * kStopLookSteps);
}

TEST(AverageValue, IsTheSameForATableGroupAndTheWindowOfTheSameReadings) {
  // A table group of three readings of 1 count at 0.1 units per count, and
  // the moving window over the same readings (3 x 0.1 / 3 would be a hair above 0.1).
  DataSet d = Readings({1, 1, 1});
  d.unitsPerCount = 0.1;
  const WindowExtremes w = MovingWindowExtremesOf(d, 3, 0, 2);
  EXPECT_EQ(AverageValue(3, 3, 0.1), 0.1);  // the table's value of the group
  EXPECT_EQ(w.maxAverage, 0.1);
  EXPECT_EQ(w.minAverage, 0.1);
}

TEST(ChartScale, CountsOfTheTypedEnds) {
  const struct {
    const char* what;
    bool twoByte;
    double offset;
    double low, high;
    int lowCounts, highCounts, markLow, markHigh;
    bool custom;
  } cases[] = {
      {"zero to full scale", false, 0, 0, 100, 0, 200, 0, 200, false},
      {"beyond full scale", false, 0, 0, 150, 0, 200, 0, 255, false},
      {"below zero", false, 0, -5, 100, 0, 200, 0, 200, false},
      {"a part of the range", false, 0, 10, 50, 20, 100, 20, 100, true},
      {"narrower than the chart", false, 0, 10, 20, 20, 70, 20, 40, true},
      {"above the largest reading", false, 0, 200, 300, 0, 200, 0, 255, false},
      {"with an offset", false, 2.5, 2.5, 102.5, 0, 200, 5, 205, false},
      // 0.3 / 0.1 is a hair below 3 in binary.
      {"a tenth of a unit per count", true, 0, 0.3, 100, 3, 1000, 3, 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysisFixture f;
    if (c.twoByte) {
      const auto block = test::TwoByteBlock(3);
      std::copy(block.begin(), block.end(), f.p.data.configBlock.begin());
      CheckConfigBlock(f.p);
      DecodeConfigBlock(f.p);
      f.p.data.fullScale = 100;
      f.p.data.unitsPerCount = 0.1;
    } else {
      f.load({1, 2, 3});
    }
    if (c.offset != 0) ApplyOffset(f.p.data, c.offset);
    const ChartScaleCounts s = ChartScaleOf(f.p.data, 50, c.low, c.high);
    EXPECT_EQ(s.chartLowCounts, c.lowCounts);
    EXPECT_EQ(s.chartHighCounts, c.highCounts);
    EXPECT_EQ(s.markLowCounts, c.markLow);
    EXPECT_EQ(s.markHighCounts, c.markHigh);
    EXPECT_EQ(s.customChartScale, c.custom);
  }
}

}  // namespace
}  // namespace qm
