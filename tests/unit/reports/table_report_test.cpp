#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/analyses.h"
#include "reports/analysis_reports.h"
#include "unit/reports/analysis_report_fixture.h"

namespace qm {
namespace {

using test::AnalysisReportFixture;

struct TableSample : AnalysisReportFixture {
  TableSample() { p.report.reportTitle = "[ M87 ]"; }
  static std::string Heading1() { return "M8" + std::string(64, ' ') + "M152   0:00:10"; }
  static std::string Heading2() { return "hh:mm:ss" + std::string(58, ' ') + "M169 PPM Radon"; }
  static std::string Title() { return std::string(36, ' ') + "[ M87 ]"; }
};

struct TableTest : ::testing::Test, TableSample {};

// The example row: a 9-character time, a blank and ten 7-character cells,
// 80 characters that end the screen row by themselves; a span that ends
// inside a row ends with a blank and a line end.
TEST_F(TableTest, ScreenRowsFillTheEightyColumns) {
  screenOutput();
  setReadings({25, 255, 7, 30, 20, 40, 60, 80, 100, 120, 1, 2});
  PrintTable(p);
  EXPECT_EQ(row(1), Title());
  EXPECT_EQ(p.screen.rowText(3), Heading1());
  EXPECT_EQ(p.screen.rowText(4), Heading2());
  EXPECT_EQ(p.screen.rowText(5), "  0:00:10   1.250 ****** ******  1.500  1.000  2.000  3.000  4.000  5.000  6.000");
  EXPECT_EQ(p.screen.rowText(6).substr(0, 25), "  0:01:50   0.050  0.100 ");
  EXPECT_EQ(row(7), "");
  EXPECT_EQ(p.screen.cursorRow(), 7);
  EXPECT_EQ(p.screen.cursorCol(), 1);
}

// On paper a full row ends with a blank and CR LF when printerLineWidth is
// a whole number, and with nothing when it has a fraction; the last row
// always ends, and the channel's width is deviceLineWidth again.
TEST_F(TableTest, PrinterRowEndsFollowTheLineWidth) {
  const std::string row1 = "  0:00:10   0.050  0.100  0.150  0.200  0.250  0.300  0.350  0.400  0.450  0.500";
  const std::string row2 = "  0:01:50   0.550  0.600  0.650  0.700  0.750  0.800  0.850  0.900  0.950  1.000";
  const std::string row3 = "  0:03:30   1.050  1.100  1.150 ";
  const struct {
    float lineWidth;
    std::vector<std::string> rows;
  } cases[] = {
      {80, {row1 + " ", row2 + " ", row3, ""}},
      {80.5f, {row1 + row2 + row3, ""}},
  };
  for (const auto& c : cases) {
    TableSample f;
    f.printerOutput();
    f.p.printerSetup.printerLineWidth = c.lineWidth;
    f.setReadings(Ramp(23));
    PrintTable(f.p);
    std::vector<std::string> expected = {Title(), " ", Heading1(), Heading2()};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(f.printedLines(), expected) << c.lineWidth;
    EXPECT_EQ(OutputChannel(f.p.report.channel).lineWidth(), 80) << c.lineWidth;
    EXPECT_EQ(f.p.report.pageLinesUsed, 6) << c.lineWidth;  // the heading and two rows
  }
}

// With a fractional printerLineWidth full rows follow one another on a line
// of 400 columns, and the line rule breaks it inside a row: before the cell
// that would pass the 400th column, as for any item.
TEST_F(TableTest, RowsWithoutLineEndsBreakAtFourHundredColumns) {
  printerOutput(true);  // a margin of 8 and 15 cells: rows of 123 columns
  p.printerSetup.printerLineWidth = 80.5f;
  setReadings(Ramp(75));
  PrintTable(p);
  const char* times[] = {"  0:00:10", "  0:02:40", "  0:05:10", "  0:07:40", "  0:10:10"};
  std::vector<std::string> rows;
  for (int r = 0; r < 5; ++r) {
    std::string row = std::string(8, ' ') + times[r] + " ";
    for (int c = 1; c <= 15; ++c) {
      char cell[16];
      std::snprintf(cell, sizeof cell, "%7.3f", 0.05 * (15 * r + c));
      row += cell;
    }
    rows.push_back(row);
  }
  // Three rows, then the fourth up to its first cell: 394 columns.
  const std::vector<std::string> lines = printedLines();
  ASSERT_EQ(lines.size(), 4u + 3);
  EXPECT_EQ(lines[4], rows[0] + rows[1] + rows[2] + rows[3].substr(0, 25));
  EXPECT_EQ(lines[5], rows[3].substr(25) + rows[4] + " ");
  EXPECT_EQ(lines[6], "");
}

// The moving window's extremes are marked only when its length is the
// table's period, the chosen chart scale whenever it is set; each mark sends
// the start codes, every cell one set of end codes; the screen shows the
// blinking highlight (max, scale) and the blinking accent (min).
TEST_F(TableTest, MarksTheExtremesAndTheChosenScale) {
  const std::string S = "\x01\x02", E = "\x03\x04";
  const int kHigh = 15 + 16, kAccent = 14 + 16, kNormal = 7;
  const struct {
    const char* what;
    bool windowMarks;
    int windowLength;
    bool custom;
    int markLow, markHigh;
    std::string cells;
    std::vector<int> colours;
  } cases[] = {
      {"max and min of a window of the period", true, 1, false, 0, 0,
       S + "  0.500" + E + "  1.000" + E + S + "  1.500" + E, {kAccent, kNormal, kHigh}},
      {"a window of another length marks neither", true, 2, false, 0, 0,
       "  0.500" + E + "  1.000" + E + "  1.500" + E, {kNormal, kNormal, kNormal}},
      {"no window analysis", false, 1, false, 0, 0,
       "  0.500" + E + "  1.000" + E + "  1.500" + E, {kNormal, kNormal, kNormal}},
      {"values inside the chosen scale", false, 1, true, 15, 20,
       "  0.500" + E + S + "  1.000" + E + "  1.500" + E, {kNormal, kHigh, kNormal}},
      {"both marks on one value", true, 1, true, 25, 35,
       S + "  0.500" + E + "  1.000" + E + S + S + "  1.500" + E, {kAccent, kNormal, kHigh}},
  };
  for (const auto& c : cases) {
    for (const bool printing : {true, false}) {
      TableSample f;
      if (printing) {
        f.printerOutput();
      } else {
        f.screenOutput();
      }
      f.p.setup.blinkAttribute = 16;
      f.p.printerSetup.markStartCode = "001";
      f.p.printerSetup.markStartCode2 = "002";
      f.p.printerSetup.markEndCode = "003";
      f.p.printerSetup.markEndCode2 = "004";
      f.setReadings({10, 20, 30});
      DataSet& d = f.p.data;
      AnalysisResults& a = f.p.analysis;
      d.windowMarksValid = c.windowMarks;
      a.windowLength = c.windowLength;
      a.maxAverage = AverageValue(30, 1, d.unitsPerCount);
      a.minAverage = AverageValue(10, 1, d.unitsPerCount);
      d.customChartScale = c.custom;
      a.markLowCounts = c.markLow;
      a.markHighCounts = c.markHigh;
      PrintTable(f.p);
      if (printing) {
        EXPECT_EQ(f.printedLines().at(4), "  0:00:10 " + c.cells + " ") << c.what;
        continue;
      }
      for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ(f.p.screen.at(5, 17 + 7 * cell).fg, c.colours[static_cast<size_t>(cell)]) << c.what << cell;
      EXPECT_EQ(f.p.screen.at(5, 32).fg, kNormal) << c.what;
    }
  }
}

// The averages the moving-window report works out from its sums are the
// values the table writes for the same groups.
TEST_F(TableTest, FindsTheAveragesOfTheWindowReport) {
  screenOutput();
  p.data.unitsPerCount = 0.1;
  setReadings({1, 2, 4, 3, 3, 3, 0, 0, 7}, 3);
  p.data.windowMarksValid = true;
  AnalysisResults& a = p.analysis;
  a.windowLength = 3;
  a.minSum = 7;
  a.maxSum = 9;
  PrintWindowExtremes(p);
  p.setup.blinkAttribute = 16;
  PrintTable(p);
  EXPECT_EQ(row(5), "  0:00:30   0.233  0.300  0.233");
  EXPECT_EQ(p.screen.at(5, 17).fg, 14 + 16);
  EXPECT_EQ(p.screen.at(5, 24).fg, 15 + 16);
  EXPECT_EQ(p.screen.at(5, 31).fg, 14 + 16);
}

// With an offset the over-range test takes it off; the values keep it.
TEST_F(TableTest, OffsetCountsInTheValuesNotInTheOverRangeTest) {
  screenOutput();
  p.data.offsetCounts = 3;
  setReadings({28, 258, 10, 255, 23});
  PrintTable(p);
  EXPECT_EQ(row(5), "  0:00:10   1.400 ****** ****** 12.750  1.150");
}

// A period below half a reading takes one reading a cell, and the rows'
// times are those of a period of one reading.
TEST_F(TableTest, APeriodBelowOneReadingTakesOne) {
  screenOutput();
  setReadings({20, 40, 60}, 0.4);
  PrintTable(p);
  EXPECT_EQ(row(5), "  0:00:10   1.000  2.000  3.000");
}

// A label line longer than the report writes no filler; the rows still start
// at the left edge.
TEST_F(TableTest, AnOverlongHeadingLineLeavesTheRowsInPlace) {
  printerOutput();
  p.messages.entries[152] = std::string(90, 'P');
  setReadings({20});
  PrintTable(p);
  const auto lines = printedLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "M8" + std::string(78, 'P'));
  EXPECT_EQ(lines[3], std::string(12, 'P') + "   0:00:10");
  EXPECT_EQ(lines[4], Heading2());
  EXPECT_EQ(lines[5], "  0:00:10   1.000 ");
}

// A page change on the printer repeats the title, the blank line and the two
// label lines before the next row.
TEST_F(TableTest, APageChangeRepeatsTheHeading) {
  printerOutput();
  p.printerSetup.printerPageLines = 20;
  setReadings(Ramp(200));
  PrintTable(p);
  const auto lines = printedLines();
  ASSERT_EQ(lines.size(), 4u + 20 + 4 + 1);
  EXPECT_EQ(lines[4 + 16].substr(0, 10), "  0:26:50 ");  // the 17th row closes the page
  EXPECT_EQ(lines[4 + 17], "\f" + Title());
  EXPECT_EQ(lines[4 + 18], " ");
  EXPECT_EQ(lines[4 + 19], Heading1());
  EXPECT_EQ(lines[4 + 20], Heading2());
  EXPECT_EQ(lines[4 + 21].substr(0, 10), "  0:28:30 ");
  EXPECT_EQ(p.report.pageLinesUsed, 4 + 3);
}

// The screen pauses on the row above the last one: the stop key ends the
// table after that row, another key clears the screen and goes on below a
// new heading.
TEST_F(TableTest, TheStopKeyEndsTheTableAtAScreenPause) {
  const struct {
    const char* key;
    bool aborted;
  } cases[] = {{"s", true}, {"x", false}};
  for (const auto& c : cases) {
    TableSample f;
    f.screenOutput();
    f.setReadings(Ramp(300));
    f.os.keys.press(c.key);
    PrintTable(f.p);
    EXPECT_EQ(f.p.report.outputAborted, c.aborted) << c.key;
    EXPECT_EQ(f.shownRow(23).substr(0, 9), "  0:30:10") << c.key;  // the 19th row
    EXPECT_EQ(f.shownRow(25), "M5M172") << c.key;
    if (c.aborted) {
      EXPECT_EQ(f.row(1), "") << c.key;
      EXPECT_EQ(f.p.screen.cursorRow(), 1) << c.key;
    } else {
      EXPECT_EQ(f.row(1), Title()) << c.key;
      EXPECT_EQ(f.row(5).substr(0, 9), "  0:31:50") << c.key;
      EXPECT_EQ(f.row(15).substr(0, 9), "  0:48:30") << c.key;  // the last row
    }
  }
}

}  // namespace
}  // namespace qm
