// Typed times, their reading indices, and the span and period dialogues with
// their refusals.
#include "screens/time_entry.h"

#include <gtest/gtest.h>

#include "data/analysis_fixture.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

using test::AnalysisFixture;

TEST(ParseTimePart, ReadsThreePartsWithAnySeparator) {
  const struct {
    const char* text;
    double part1, part2, part3;
    bool formatError;
  } cases[] = {
      {"1:30", 1, 30, 0, false},
      {"1-30-15", 1, 30, 15, false},
      {"1.30.15", 1, 30, 15, false},
      {"90", 90, 0, 0, false},
      {"", 0, 0, 0, false},
      // A stray character makes its part 0; reading goes on after it.
      {"1x:30", 0, 0, 30, true},
      {"1 30", 0, 30, 0, true},
      {"12:3a4:5", 12, 0, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    std::size_t position = 0;
    bool formatError = false;
    EXPECT_EQ(ParseTimePart(c.text, position, formatError), c.part1);
    EXPECT_EQ(ParseTimePart(c.text, position, formatError), c.part2);
    EXPECT_EQ(ParseTimePart(c.text, position, formatError), c.part3);
    EXPECT_EQ(formatError, c.formatError);
  }
}

TEST(TimeToIndex, PartsTakeTheUnitsOfTheIntervalClass) {
  const struct {
    int intervalSeconds;
    double part1, part2, part3;
    double index;
  } cases[] = {
      {10, 0, 1, 0, 6},           // hours, minutes, seconds
      {10, 0, 0, 25, 2.5},        // between two readings
      {59, 0, 1, 0, 60.0 / 59},
      {60, 0, 1, 0, 60},          // days, hours, minutes
      {300, 1, 0, 0, 288},        // one day
      {300, 0, 1, 30, 18},
      {3599, 0, 0, 1, 60.0 / 3599},
      {3600, 1, 2, 30, 26},       // days and hours; the third part is not used
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.intervalSeconds) + " s");
    DataSet d;
    d.intervalSeconds = c.intervalSeconds;
    EXPECT_DOUBLE_EQ(TimeToIndex(d, c.part1, c.part2, c.part3), c.index);
  }
}

TEST(TimeToIndex, AnIntervalBelowHalfASecondIsADivisionByZero) {
  DataSet d;
  d.intervalSeconds = 0;
  try {
    TimeToIndex(d, 0, 1, 0);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, kDivisionByZero);
  }
}

TEST(AskTimeWindow, GivesTheIndicesOfStartAndEnd) {
  AnalysisFixture f;
  f.load(AnalysisFixture::Same(20, 7));  // 10 s apart
  f.os.keys.press("0:1:0\r0:2:0\r");
  AskTimeWindow(f.p);
  EXPECT_EQ(f.p.range.windowStart, 6);
  EXPECT_EQ(f.p.range.windowEnd, 12);
  EXPECT_EQ(f.beeps(), 0);
  EXPECT_EQ(f.row(f.p.layout.middleRow), "");  // the format line is gone
}

TEST(AskTimeWindow, RefusesAStartOutsideTheDataAndAnEndNotAfterIt) {
  const struct {
    const char* keys;
    const char* refusal;  // bottom row while both times are asked again
  } cases[] = {
      {"0:1:0\r0:1:0\r", "M121"},  // end equal to start
      {"0:1:0\r0:0:50\r", "M121"},
      {"0:3:20\r", "M11"},         // the last reading's time plus one interval
      {"0:5:0\r", "M11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    AnalysisFixture f;
    f.load(AnalysisFixture::Same(20, 7));
    f.os.keys.press(c.keys);
    EXPECT_THROW(AskTimeWindow(f.p), fake::ScriptExhausted);
    EXPECT_EQ(f.row(f.p.layout.bottomRow), c.refusal);
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_TRUE(f.rowStartsWith(f.p.layout.promptRow, "M119")) << f.row(f.p.layout.promptRow);
  }
  // Just inside: a start before the last reading's time plus one interval.
  AnalysisFixture f;
  f.load(AnalysisFixture::Same(20, 7));
  f.os.keys.press("0:3:19\r0:3:20\r");
  AskTimeWindow(f.p);
  EXPECT_DOUBLE_EQ(f.p.range.windowStart, 19.9);
}

struct PeriodCase {
  const char* what;
  int intervalTicks;
  bool table;
  bool earlierFormatError;  // a stray character in an earlier answer
  const char* keys;
  const char* refusal;  // bottom row when refused, nullptr when accepted
  double period;
  const char* periodText;
};

const PeriodCase kPeriods[] = {
    {"whole intervals", 10, true, false, "0:0:30\r", nullptr, 3, "  0:00:30"},
    {"minutes", 120, false, false, "0:0:4\r", nullptr, 2, "  0:00:04"},
    {"part of an interval", 10, true, false, "0:0:25\r", "M112 10", 0, ""},
    {"part of a two-minute interval", 120, false, false, "0:0:3\r", "M112 2", 0, ""},
    {"half an interval", 10, false, false, "0:0:5\r", "M112 10", 0, ""},
    {"zero", 10, true, false, "0:0\r", "M2", 0, ""},
    {"empty, not for the table", 10, false, false, "\r", "M2", 0, ""},
    {"longer than the data set", 10, true, false, "0:4:0\r", "M11", 0, ""},
    {"a stray character", 10, true, false, "1x\r", "M3", 0, ""},
    {"zero after a stray character earlier", 10, false, true, "0:0\r", "M3", 0, ""},
    {"the stray character is reported once", 10, false, true, "0:0\r0:0\r", "M2", 0, ""},
};

TEST(AskPeriod, TakesWholeIntervalsAndRefusesTheRestWithTheReason) {
  for (const PeriodCase& c : kPeriods) {
    SCOPED_TRACE(c.what);
    AnalysisFixture f;
    f.load(AnalysisFixture::Same(20, 7), {.intervalTicks = c.intervalTicks});
    f.p.range.timeFormatError = c.earlierFormatError;
    f.os.keys.press(c.keys);
    f.p.screen.moveCursor(f.p.layout.promptRow, 1);
    if (!c.refusal) {
      AskPeriod(f.p, c.table);
      EXPECT_EQ(f.p.range.period, c.period);
      EXPECT_EQ(f.p.range.periodText, c.periodText);
      EXPECT_EQ(f.row(f.p.layout.promptRow), "");  // the screen is cleared for the next question
      EXPECT_EQ(f.beeps(), 0);
      continue;
    }
    EXPECT_THROW(AskPeriod(f.p, c.table), fake::ScriptExhausted);
    EXPECT_EQ(f.row(f.p.layout.bottomRow), c.refusal);
    EXPECT_FALSE(f.p.range.timeFormatError);
    EXPECT_FALSE(f.p.range.overallAverageDone);
    EXPECT_GE(f.beeps(), 1);
  }
}

TEST(AskPeriod, AnEmptyAnswerForTheTableAsksForTheWholeDataSet) {
  AnalysisFixture f;
  f.load(AnalysisFixture::Same(20, 7));
  f.p.range.period = 4;
  f.os.keys.press("\r");
  AskPeriod(f.p, true);
  EXPECT_TRUE(f.p.range.overallAverageDone);
  EXPECT_EQ(f.beeps(), 0);
}

}  // namespace
}  // namespace qm
