// The report questions' answers judged without a screen: typed text to a
// value or a refusal, on data sets of the three interval classes.
#include "data/report_answers.h"
#include "data/report_answers_range.h"
#include "data/report_answers_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "config/textforms.h"
#include "data/config_block_decoding.h"

namespace qm {
namespace {

constexpr int kField = kFieldRefusal;
constexpr int kAccepted = 0;  // no refusal

int RefusalOf(const std::optional<Refusal>& r) { return r ? r->message : kAccepted; }

// A one-byte instrument's data set of `count` readings of 100 counts,
// `intervalSeconds` apart on a 1 Hz clock: 25 units full scale over 200 counts.
DataSet Readings(int intervalSeconds, int count = 20) {
  DataSet d;
  auto& b = d.configBlock;
  b[0] = 81, b[1] = 0x20, b[2] = 0x10, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
  b[7] = 1, b[8] = intervalSeconds >> 8, b[9] = intervalSeconds & 0xFF;
  b[10] = 2, b[11] = 5, b[12] = 1;
  b[32] = count >> 8, b[33] = count & 0xFF;
  EXPECT_EQ(CheckConfigBlock(d, true), BlockCheck::Accepted);
  DecodeConfigBlock(d, QuantityTypes{}, BlockTexts{"s", "min", "h", "d", {}});
  for (int i = 0; i < count; ++i) d.readings[static_cast<size_t>(i)] = 100;
  return d;
}

// The parts of a time the screen's field would take from a typed line.
ElapsedTime Typed(const char* text) {
  const AnswerResult<ElapsedTime> a = ReadTimeAnswer(text, true);
  EXPECT_TRUE(a.accepted()) << text;
  return a.value;
}

TEST(ReportAnswers, TypedLinesAsTheFieldsTakeThem) {
  const struct {
    const char* typed;
    bool zeroAllowed;
    int refusal;
    const char* text;  // the time's text as taken
    double part1, part2, part3;
    bool formatError;
  } times[] = {
      {"0:1:0", false, kAccepted, "0:1:0", 0, 1, 0, false},
      {"  1-30", false, kAccepted, "1-30", 1, 30, 0, false},  // blanks before the item skipped
      {"1:30,5", false, kAccepted, "1:30", 1, 30, 0, false},  // the item ends at a comma
      {"\"1.30\"", false, kAccepted, "1.30", 1, 30, 0, false},
      {"", false, kAccepted, "", 0, 0, 0, false},             // an empty answer is an answer
      {"1x:30", false, kAccepted, "1x:30", 0, 0, 30, true},   // a stray character: its part is 0
      {"0", false, 2, "", 0, 0, 0, false},
      {"0", true, kAccepted, "0", 0, 0, 0, false},
      {"0:0", false, kAccepted, "0:0", 0, 0, 0, false},       // only a lone "0" is the field's
      {"123:45:67", false, kAccepted, "123:45:67", 123, 45, 67, false},
      {"123:45:678", false, kField, "", 0, 0, 0, false},      // longer than the field
      {"1\"2", false, kField, "", 0, 0, 0, false},
      {"1\t2", false, kField, "", 0, 0, 0, false},            // no key types it
  };
  for (const auto& c : times) {
    SCOPED_TRACE(std::string("time '") + c.typed + "'");
    const AnswerResult<ElapsedTime> a = ReadTimeAnswer(c.typed, c.zeroAllowed);
    EXPECT_EQ(RefusalOf(a.refusal), c.refusal);
    if (!a.accepted()) continue;
    EXPECT_EQ(a.value.text, c.text);
    EXPECT_EQ(a.value.part1, c.part1);
    EXPECT_EQ(a.value.part2, c.part2);
    EXPECT_EQ(a.value.part3, c.part3);
    EXPECT_EQ(a.value.formatError, c.formatError);
  }

  const struct {
    const char* typed;
    bool wholeNumber, zeroAllowed;
    int refusal;
    double value;
  } numbers[] = {
      {"12.5", false, false, kAccepted, 12.5},
      {" -3", true, false, kAccepted, -3},  // the window's own rule refuses it, not the field
      {"1E2", true, false, kAccepted, 100},
      {"2.5", true, false, 1, 0},
      {"abc", false, true, 3, 0},
      {"abc", true, false, 1, 0},
      {"0.0", false, true, kAccepted, 0},
      {"0.0", true, false, 1, 0},
      {"0", false, true, kAccepted, 0},
      {"0", true, false, 2, 0},
      {"", false, true, kField, 0},  // a number is needed
      {"1234567890", false, true, kField, 0},
  };
  for (const auto& c : numbers) {
    SCOPED_TRACE(std::string("number '") + c.typed + "'");
    const AnswerResult<double> a = ReadNumberAnswer(c.typed, c.wholeNumber, c.zeroAllowed);
    EXPECT_EQ(RefusalOf(a.refusal), c.refusal);
    if (a.accepted()) {
      EXPECT_EQ(a.value, c.value);
    }
  }
}

TEST(ReportAnswers, RefusalsInWords) {
  MessageTable m;
  m.entries[43] = "Cannot.";
  m.entries[112] = "A multiple of:";
  m.entries[240] = "Past 16 bits.";
  EXPECT_EQ(RefusalText(m, Refusal{112, 0, " 10 "}), "A multiple of: 10 ");
  EXPECT_EQ(RefusalText(m, Refusal{240, 43}), "Past 16 bits.");
  EXPECT_EQ(RefusalText(m, Refusal{kFieldRefusal}), "");
  m.entries[240].clear();  // a language file without it
  EXPECT_EQ(RefusalText(m, Refusal{240, 43}), "Cannot.");
}

// 20 readings in each interval class: 10 s (hours, minutes, seconds), 5 min
// (days, hours, minutes), 2 h (days and hours).
TEST(ReportAnswers, PeriodOfTheTableAndTheChart) {
  const struct {
    int intervalSeconds;
    const char* typed;
    bool table;
    bool earlierFormatError;
    int refusal;
    double period;  // a refused answer's too
    const char* periodText;
    bool formatErrorAfter;
  } cases[] = {
      {10, "0:0:10", false, false, kAccepted, 1, "  0:00:10", false},  // one interval
      {10, "0:3:20", true, false, kAccepted, 20, "  0:03:20", false},  // the whole data set
      {10, "0:3:30", true, false, 11, 0, "", false},                   // one interval more
      {10, "0:0:25", true, false, 112, 2.5, "", false},
      {10, "", true, false, kAccepted, 0, "", false},                  // the whole-data-set average
      {10, "", false, false, 2, 0, "", false},
      {10, "0:0", true, false, 2, 0, "", false},
      {10, "1x", true, false, 3, 0, "", false},                        // reported, so cleared
      {10, "0:0", false, true, 3, 0, "", false},                       // an earlier answer's stray character
      {10, "0:x10", false, false, kAccepted, 1, "  0:00:10", true},     // taken; the flag stays
      {10, "0:4:0x", false, false, 11, 0, "", true},
      {300, "0:0:5", false, false, kAccepted, 1, "  0:00:05", false},
      {300, "0:1:40", false, false, kAccepted, 20, "  0:01:40", false},
      {300, "0:1:45", false, false, 11, 0, "", false},
      {300, "0:0:7", false, false, 112, 1.4, "", false},
      {7200, "0:2", false, false, kAccepted, 1, "     0:02", false},
      {7200, "1:16", false, false, kAccepted, 20, "     1:16", false},
      {7200, "1:18", false, false, 11, 0, "", false},
      {7200, "0:3", false, false, 112, 1.5, "", false},
      {7200, "0:0:30", false, false, 2, 0, "", false},  // the third part counts nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.intervalSeconds) + " s, '" + c.typed + "'" + (c.table ? ", table" : ""));
    const DataSet d = Readings(c.intervalSeconds);
    bool formatError = c.earlierFormatError;
    const AnswerResult<PeriodAnswer> a = JudgePeriod(d, Typed(c.typed), c.table, formatError);
    EXPECT_EQ(RefusalOf(a.refusal), c.refusal);
    EXPECT_DOUBLE_EQ(a.value.period, c.period);
    EXPECT_EQ(a.value.periodText, c.periodText);
    EXPECT_EQ(a.value.wholeDataSetAverage, c.table && *c.typed == '\0');
    EXPECT_EQ(formatError, c.formatErrorAfter);
    if (c.refusal == 112) {
      EXPECT_EQ(a.refusal->detail, PrintForm(d.intervalInUnit));
    }
  }
}

TEST(ReportAnswers, ReferencePeriodOfTheTimeWeightedAverage) {
  const struct {
    int intervalSeconds;
    const char* typed;
    int refusal;
    double period;
  } cases[] = {
      {10, "0:0:5", kAccepted, 0.5},  // part of an interval
      {10, "1:0:0", kAccepted, 360},  // longer than the data set
      {10, "", 2, 0},
      {10, "0:0", 2, 0},
      {300, "0:0:1", kAccepted, 0.2},
      {7200, "0:0:30", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.intervalSeconds) + " s, '" + c.typed + "'");
    const DataSet d = Readings(c.intervalSeconds);
    const AnswerResult<PeriodAnswer> a = JudgeReferencePeriod(d, Typed(c.typed));
    EXPECT_EQ(RefusalOf(a.refusal), c.refusal);
    EXPECT_DOUBLE_EQ(a.value.period, c.period);
    EXPECT_EQ(a.value.periodText.empty(), !a.accepted());
  }
}

TEST(ReportAnswers, SpanStartAndEnd) {
  const struct {
    int intervalSeconds;
    const char *start, *end;
    int refusal;
    double windowStart, windowEnd;
  } cases[] = {
      {10, "", "0:3:20", kAccepted, 0, 20},       // an empty start is the first reading
      {10, "0:3:10", "0:5:0", kAccepted, 19, 30},  // the last reading; an end past the data
      {10, "0:3:19", "0:3:20", kAccepted, 19.9, 20},
      {10, "0:3:20", "0:5:0", 11, 20, 0},          // the last reading's time plus one interval
      {10, "0:1:0", "0:1:0", 121, 6, 6},           // an end equal to the start
      {10, "0:1:0", "", 121, 6, 0},
      {300, "0:1:35", "0:1:40", kAccepted, 19, 20},
      {300, "0:1:40", "0:2:0", 11, 20, 0},
      {7200, "1:14", "1:16", kAccepted, 19, 20},
      {7200, "1:16", "1:18", 11, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.intervalSeconds) + " s, '" + c.start + "' to '" + c.end + "'");
    const DataSet d = Readings(c.intervalSeconds);
    const AnswerResult<SpanAnswer> a = JudgeSpan(d, Typed(c.start), Typed(c.end));
    EXPECT_EQ(RefusalOf(a.refusal), c.refusal);
    EXPECT_DOUBLE_EQ(a.value.windowStart, c.windowStart);
    EXPECT_DOUBLE_EQ(a.value.windowEnd, c.windowEnd);
  }
}

TEST(ReportAnswers, MovingWindowLengthAndSpan) {
  const DataSet d = Readings(10);  // readings 0 to 19
  const struct {
    double length;
    double windowStart, windowEnd;
    int refusal;       // of the length, else of the span
    double spanEnd;    // the window's span's last reading
  } cases[] = {
      {1, 0, 20, kAccepted, 19},
      {20, 0, 20, kAccepted, 19},   // the whole data set
      {21, 0, 20, 11, 0},
      {0, 0, 20, 2, 0},
      {-3, 0, 20, 2, 0},
      {5, 15, 20, kAccepted, 19},   // the first window ends with the last reading
      {5, 16, 20, 11, 19},
      {5, 0, 30, kAccepted, 19},    // an end past the data is cut at the last reading
      {5, 0, 12.5, kAccepted, 11.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " from " + std::to_string(c.windowStart));
    const AnswerResult<int> length = JudgeWindowLength(d, c.length);
    if (!length.accepted()) {
      EXPECT_EQ(length.refusal->message, c.refusal);
      continue;
    }
    EXPECT_EQ(length.value, static_cast<int>(c.length));
    const AnswerResult<SpanAnswer> span = JudgeWindowSpan(d, length.value, {c.windowStart, c.windowEnd});
    EXPECT_EQ(RefusalOf(span.refusal), c.refusal);
    EXPECT_EQ(span.value.windowStart, c.windowStart);
    EXPECT_EQ(span.value.windowEnd, c.spanEnd);
  }
}

TEST(ReportAnswers, ChartScaleChosenOrAutomatic) {
  const struct {
    double low, high;
    bool custom;
    int lowCounts, highCounts;
  } cases[] = {
      {0, 25, false, 0, 200},  // the whole range: the automatic scale
      {0, 0, true, 0, 50},     // at least as wide as the chart's positions
      {5, 10, true, 40, 90},
      {-5, 30, false, 0, 200}, // ends outside the readings
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    DataSet d = Readings(10);
    d.windowMarksValid = true;
    AnalysisResults a;
    SetChartScale(d, a, JudgeChartScale(d, 50, c.low, c.high));
    EXPECT_EQ(d.customChartScale, c.custom);
    EXPECT_EQ(d.windowMarksValid, !c.custom);
    EXPECT_EQ(a.chartLowValue, c.low);
    EXPECT_EQ(a.chartLowCounts, c.lowCounts);
    EXPECT_EQ(a.chartHighCounts, c.highCounts);
  }
}

TEST(ReportAnswers, OffsetTheReadingsCanHold) {
  const struct {
    double value;
    int refusal;
  } cases[] = {
      {0, kAccepted},
      {4083, kAccepted},     // 32664 counts: the readings of 100 reach 32764
      {4084, 240},           // 32672: they would pass 32767
      {-4090, kAccepted},    // -32720 counts
      {-4100, 240},          // -32800: the offset's own counts pass -32768
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const DataSet d = Readings(10);
    const AnswerResult<double> a = JudgeOffset(d, c.value);
    EXPECT_EQ(RefusalOf(a.refusal), c.refusal);
    if (a.refusal) {
      EXPECT_EQ(a.refusal->standIn, 43);
    }
    EXPECT_EQ(a.value, c.value);
    EXPECT_EQ(d.offsetCounts, 0);  // judged, not applied
    EXPECT_EQ(d.readings[0], 100);
  }
}

}  // namespace
}  // namespace qm
