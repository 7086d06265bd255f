// The analysis screens driven by keys on the fakes: what they ask, what they
// refuse, and what they hand to the reports.
#include "screens/analysis_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "data/analysis_fixture.h"
#include "shell/menus.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

using test::AnalysisFixture;
constexpr int X = 255;  // an over-range one-byte reading

std::vector<int> OneToTen() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

TEST(TableReport, AnEmptyPeriodRunsTheWholeDataSetAverageInstead) {
  AnalysisFixture f;
  f.load({10, 20, X, 30, 40});
  f.os.keys.press("\r");  // no span is asked for after it
  TableReport(f.p);
  // 70 / 3 counts in single precision (23.33333397), at 0.5 units per count.
  EXPECT_EQ(f.p.analysis.resultValue, 11.666666984558105);
  EXPECT_EQ(f.p.analysis.skippedCount, 2);
  EXPECT_EQ(f.p.analysis.skippedPercentText, " 40");
  EXPECT_FALSE(f.p.range.overallAverageDone);
}

TEST(TableReport, AsksForThePeriodAndTheSpan) {
  AnalysisFixture f;
  f.load(OneToTen());
  f.os.keys.press("0:0:30\r0:0:10\r0:1:0\r");
  TableReport(f.p);
  EXPECT_EQ(f.p.range.period, 3);
  EXPECT_EQ(f.p.range.windowStart, 1);
  EXPECT_EQ(f.p.range.windowEnd, 6);
  EXPECT_EQ(f.p.report.reportTitle, "[ M87 ]");
}

TEST(TableReport, AnIntervalOfNoWholeSecondReportsTheDivisionAndGoesBackToTheMenu) {
  AnalysisFixture f;
  f.p.handler.errorHandler = ErrorHandler;
  f.load(OneToTen(), {.intervalTicks = 4, .ticksPerSecond = 10});  // 0.4 s
  ASSERT_EQ(f.p.data.intervalSeconds, 0);
  f.os.keys.press("2" "1\r");
  EXPECT_THROW(RunMenus(f.p, kOutputMenu), fake::ScriptExhausted);
  EXPECT_EQ(f.p.menu.currentMenu, kOutputMenu);
  EXPECT_TRUE(f.shows("M44"));
}

TEST(TimeWeightedAverage, RefusesAZeroPeriodAndAsksAgain) {
  AnalysisFixture f;
  f.load(OneToTen());
  f.os.keys.press("0:0\r");
  EXPECT_THROW(TimeWeightedAverage(f.p), fake::ScriptExhausted);
  EXPECT_EQ(f.row(f.p.layout.bottomRow), "M2");
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_TRUE(f.rowStartsWith(f.p.layout.promptRow, "M97"));
}

TEST(TimeWeightedAverage, HandsTheAverageAndTheSpanToTheReport) {
  const struct {
    const char* what;
    const char* keys;
    double result;
    const char* endText;
    bool endInside;
    double spanEnd;
  } cases[] = {
      // Readings 1 to 5 (15 counts) over 10 readings: 1.5 counts, 0.75 units.
      {"inside", "0:1:40\r0:0:0\r0:0:50\r", 0.75, "  0:00:50", true, 4},
      // A period of 2.5 readings, no whole number of intervals.
      {"a fractional period", "0:0:25\r0:0:0\r0:0:20\r", 0.6, "  0:00:20", true, 1},
      // Cut at the last reading: the end shown is the whole data set's time.
      {"cut", "0:1:40\r0:1:0\r0:9:0\r", 1.7, "  0:01:40", false, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysisFixture f;
    f.load(OneToTen(), {.totalTicks = 100});
    f.os.keys.press(c.keys);
    TimeWeightedAverage(f.p);
    EXPECT_DOUBLE_EQ(f.p.analysis.resultValue, c.result);
    EXPECT_EQ(f.p.analysis.windowEndText, c.endText);
    EXPECT_EQ(f.p.analysis.endInside, c.endInside);
    EXPECT_EQ(f.p.range.windowEnd, c.spanEnd);
    EXPECT_EQ(f.p.report.reportTitle, "[ M151 ]");
    EXPECT_EQ(f.beeps(), 0);
  }
}

TEST(MovingWindowExtremes, RefusesALengthTheSpanCannotHold) {
  const struct {
    const char* keys;
    const char* refusal;
  } cases[] = {
      {"-1\r", "M2"},  // below 1
      {"0\r", "M2"},
      {"6\r", "M11"},  // more than the readings
      {"3\r0:0:30\r0:0:50\r", "M11"},  // the first window would pass the last reading
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    AnalysisFixture f;
    f.load({1, 2, 3, 4, 5});
    f.os.keys.press(c.keys);
    EXPECT_THROW(MovingWindowExtremes(f.p), fake::ScriptExhausted);
    EXPECT_EQ(f.row(f.p.layout.bottomRow), c.refusal);
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_TRUE(f.rowStartsWith(f.p.layout.promptRow, "M100 10 M40 M154")) << f.row(f.p.layout.promptRow);
  }
}

TEST(MovingWindowExtremes, HandsTheExtremesToTheReport) {
  const struct {
    const char* what;
    std::vector<int> readings;
    const char* keys;
    double minSum, maxSum;  // NaN: no valid window
    int minEnd, maxEnd;
    double windowTicks;  // the window's length in readings of 10 ticks
  } cases[] = {
      {"plain", {1, 2, 3, 4, 5}, "3\r0:0:0\r0:0:50\r", 6, 12, 3, 5, 30},
      // A start between two readings: the windows are those from its nearest reading.
      {"fractional start", OneToTen(), "4\r0:0:25\r0:1:40\r", 18, 34, 6, 10, 40},
      {"no valid window", {1, X, 3, X, 5}, "2\r0:0:0\r0:0:50\r", NAN, NAN, 0, 0, 20},
      // A span ending at 4.8 ends with reading 3, as the table's does: reading 4 stays out.
      {"end between two readings", {1, 2, 3, 4, 50}, "2\r0:0:0\r0:0:48\r", 3, 7, 2, 4, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysisFixture f;
    f.load(c.readings);
    f.p.data.customChartScale = true;
    f.os.keys.press(c.keys);
    MovingWindowExtremes(f.p);
    const AnalysisResults& a = f.p.analysis;
    const bool valid = !std::isnan(c.minSum);
    if (valid) {
      EXPECT_EQ(a.minSum, c.minSum);
      EXPECT_EQ(a.maxSum, c.maxSum);
    } else {
      EXPECT_TRUE(std::isnan(a.minSum) && std::isnan(a.maxSum) && std::isnan(a.minAverage));
    }
    EXPECT_EQ(a.minEnd, c.minEnd);
    EXPECT_EQ(a.maxEnd, c.maxEnd);
    EXPECT_EQ(f.p.data.windowMarksValid, valid);  // nothing to mark without a valid window
    EXPECT_FALSE(f.p.data.customChartScale);
    EXPECT_FALSE(a.windowStopped);
    EXPECT_EQ(a.windowTicks, c.windowTicks);
    EXPECT_EQ(f.p.report.reportTitle, "[ M159 ]");
  }
}

// Keys of the dialogue come from the fake's script; once it has run out, each
// look at the keyboard that does not wait finds the next of `looks`.
class LooksAtTheKeyboard : public Keyboard {
 public:
  explicit LooksAtTheKeyboard(fake::FakeKeyboard& script) : script_(script) {}
  std::optional<std::string> pollKey(std::chrono::milliseconds timeout) override {
    if (script_.pending() > 0 || timeout.count() != 0 || looks.empty()) return script_.pollKey(timeout);
    auto key = looks.front();
    looks.pop_front();
    return key;
  }
  std::deque<std::optional<std::string>> looks;

 private:
  fake::FakeKeyboard& script_;
};

TEST(MovingWindowExtremes, TheStopKeyEndsTheSlideWithoutAReport) {
  const struct {
    const char* what;
    std::deque<std::optional<std::string>> looks;  // the first is the emptying of the type-ahead
    bool stopped;
  } cases[] = {
      {"stop key", {std::nullopt, "X", "s"}, true},
      {"another key", {std::nullopt, "X"}, false},
      {"stop key typed ahead", {"S", std::nullopt}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake::FakePlatform os;
    LooksAtTheKeyboard keys(os.keys);
    keys.looks = c.looks;
    Platform platform{os.display, keys, os.clock, os.files, os.speaker, os.shell, os.printer, os.serial};
    Program p{platform};
    for (int n = 0; n < kMessageCapacity; ++n) p.messages.entries[n] = "M" + std::to_string(n);
    p.messages.entries[171] = "S";
    p.layout = ComputeLayout(p.setup);
    OpenScreenOutput(p);
    std::vector<int> readings(1100, 1);
    readings.back() = 9;  // the highest window comes last
    test::LoadReadings(p, readings);
    p.data.windowMarksValid = true;
    p.analysis.maxSum = -1;
    os.keys.press("1\r0:0:0\r3:3:20\r");
    MovingWindowExtremes(p);
    EXPECT_TRUE(keys.looks.empty());
    EXPECT_EQ(p.analysis.windowStopped, c.stopped);
    EXPECT_EQ(p.data.windowMarksValid, !c.stopped);
    EXPECT_EQ(p.analysis.maxSum, c.stopped ? -1 : 9);
  }
}

TEST(ChartReport, AsksForTheKindOfChart) {
  const struct {
    const char* key;
    bool points;
  } cases[] = {{"p", true}, {"B", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    AnalysisFixture f;
    f.load(OneToTen());
    f.p.messages.entries[238] = "Points";
    f.p.messages.entries[239] = "Bars";
    f.os.keys.press(std::string("0:0:20\r0:0:0\r0:1:0\r") + "x" + c.key);
    ChartReport(f.p);
    EXPECT_EQ(f.p.analysis.pointChart, c.points);
    EXPECT_EQ(f.p.analysis.barChart, !c.points);
    EXPECT_EQ(f.beeps(), 1);  // for the "x"
    EXPECT_EQ(f.p.range.period, 2);
    EXPECT_EQ(f.p.range.windowEnd, 6);
  }
}

TEST(ChartScaleScreen, AScaleOtherThanTheWholeRangeReplacesTheWindowMarks) {
  const struct {
    const char* keys;
    bool custom;
    int lowCounts, highCounts;
  } cases[] = {
      {"0\r100\r", false, 0, 200},
      {"10\r50\r", true, 20, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    AnalysisFixture f;
    f.load(OneToTen());
    f.p.data.windowMarksValid = true;
    f.os.keys.press(c.keys);
    ChartScaleScreen(f.p);
    EXPECT_EQ(f.p.data.customChartScale, c.custom);
    EXPECT_EQ(f.p.data.windowMarksValid, !c.custom);
    EXPECT_EQ(f.p.analysis.chartLowCounts, c.lowCounts);
    EXPECT_EQ(f.p.analysis.chartHighCounts, c.highCounts);
    EXPECT_EQ(f.row(f.p.layout.middleRow), "M13  =   +0.00 to 100.00");  // message 139 less its last character
  }
}

}  // namespace
}  // namespace qm
