#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/analysis_reports.h"
#include "unit/reports/analysis_report_fixture.h"

namespace qm {
namespace {

const std::string kAxis = "\xB3", kBar = "\xDC", kPoint = "\xF9";

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The ruler of a chart of size class 50 from a pattern: L lead, T tick, F fill.
std::string Ruler(const std::string& lead, const std::string& tick, const std::string& fill, bool extraTick) {
  const std::string pattern = "LLLLLLLLLLLTLTFFFTFFFFT" + Times(5, "FFFFTFFFFT") + "FFF" + (extraTick ? "T" : "") + " ";
  std::string out;
  for (const char c : pattern) out += c == 'L' ? lead : c == 'T' ? tick : c == 'F' ? fill : " ";
  return out;
}

// The example chart: an 80-column screen, chartScale 50, fullScaleCounts
// 200, 0.5 units a count, "###.##": 4 counts a character, labels 2, 20 ... 120.
struct ChartSample : test::AnalysisReportFixture {
  ChartSample() {
    DataSet& d = p.data;
    d.unitsPerCount = 0.5;
    d.readingFormat = "###.##";
    d.readingFormatCode = 10;
    p.analysis.barChart = true;
  }
  // The title of rows of one reading, or of `seconds` a row.
  static std::string TitleLine(const std::string& seconds = "10") {
    return "M133 CELLAR" + std::string(22, ' ') + " " + seconds + " SecM95" + std::string(23, ' ') + "PPM Radon";
  }
  static std::string OriginLine() { return std::string(8, ' ') + "  0.00" + std::string(46, ' ') + "M8 M10 hh:mm:ss"; }
  static std::string ScaleLine() {
    return std::string(10, ' ') + "  2.00    20.00     40.00     60.00     80.00    100.00    120.00 ";
  }
};

struct ChartTest : ::testing::Test, ChartSample {};

TEST_F(ChartTest, TheExampleOnTheScreen) {
  const struct {
    bool points;
    std::vector<std::string> drawings;
  } cases[] = {
      {false, {Times(10, kBar), "", kBar, " []", kBar, Times(10, kBar)}},
      {true, {std::string(9, ' ') + kPoint, "", kPoint, " []", kPoint, std::string(9, ' ') + kPoint}},
  };
  for (const auto& c : cases) {
    ChartSample f;
    f.screenOutput();
    f.p.analysis.pointChart = c.points;
    f.p.analysis.barChart = !c.points;
    // Averages 37, 0, 0.5, none usable, -4 and 36.5 counts.
    f.setReadings({37, 37, 0, 0, 0, 1, 255, 5, -4, -4, 36, 37}, 2);
    PrintChart(f.p);
    EXPECT_EQ(f.row(1), TitleLine("20"));
    EXPECT_EQ(f.row(2), "");
    EXPECT_EQ(f.row(3), OriginLine());
    EXPECT_EQ(f.p.screen.rowText(4).substr(0, 76), ScaleLine());
    EXPECT_EQ(f.p.screen.rowText(5).substr(0, 77), Ruler("\xC4", "\xC5", "\xC2", false));
    const char* times[] = {"  0:00:20", "  0:00:40", "  0:01:00", "  0:01:20", "  0:01:40", "  0:02:00"};
    for (int r = 0; r < 6; ++r)
      EXPECT_EQ(f.row(6 + r), times[r] + std::string("  ") + kAxis + c.drawings[static_cast<size_t>(r)])
          << c.points << r;
    EXPECT_EQ(f.row(12), "");
    EXPECT_EQ(f.p.screen.cursorRow(), 12);
  }
}

// Each label's decimal point stands on a tick of the ruler; the origin's
// point stands above the axis of the rows.
TEST_F(ChartTest, LabelsStandOnTheTicks) {
  screenOutput();
  setReadings({8});
  PrintChart(p);
  const std::string scale = p.screen.rowText(4), ruler = p.screen.rowText(5);
  int labels = 0;
  for (size_t col = 0; col < scale.size(); ++col) {
    if (scale[col] != '.') continue;
    ++labels;
    EXPECT_EQ(ruler[col], '\xC5') << col;
  }
  EXPECT_EQ(labels, 7);
  EXPECT_EQ(p.screen.rowText(3)[11], '.');
  EXPECT_EQ(p.screen.rowText(6)[11], '\xB3');
}

// Plain characters for a printer whose point character is below 128; the
// line-drawing set on other printers and always on the screen.
TEST_F(ChartTest, TheRulerInBothCharacterSets) {
  const struct {
    const char* what;
    bool printing;
    int pointChar;
    std::string ruler, axis;
  } cases[] = {
      {"printer, point *", true, 42, Ruler("_", "|", "_", false), "|"},
      {"printer, point 249", true, 249, Ruler("\xC4", "\xC5", "\xC2", false), kAxis},
      {"screen", false, 42, Ruler("\xC4", "\xC5", "\xC2", false), kAxis},
  };
  for (const auto& c : cases) {
    ChartSample f;
    if (c.printing) {
      f.p.printerSetup.chartPointChar = c.pointChar;
      f.printerOutput();
    } else {
      f.screenOutput();
    }
    f.setReadings({8});
    PrintChart(f.p);
    if (c.printing) {
      const auto lines = f.printedLines();
      ASSERT_EQ(lines.size(), 7u) << c.what;
      EXPECT_EQ(lines[4], c.ruler) << c.what;
      EXPECT_EQ(lines[5], "  0:00:10  " + c.axis + std::string(3, '#')) << c.what;
      EXPECT_EQ(lines[6], "") << c.what;  // no blank line after the rows
    } else {
      EXPECT_EQ(f.p.screen.rowText(5).substr(0, 77), c.ruler) << c.what;
    }
  }
}

// With a chosen range an average below it takes the first position, one
// above it is drawn as chartTopCounts + 1 counts: 65 characters that end
// under the ruler's extra tick.
TEST_F(ChartTest, AChosenRange) {
  printerOutput();
  DataSet& d = p.data;
  d.customChartScale = true;
  AnalysisResults& a = p.analysis;
  a.chartLowCounts = 20;
  a.chartHighCounts = 220;
  a.chartLowValue = 10;
  setReadings({10, 300, 100, 0});
  PrintChart(p);
  const auto lines = printedLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], std::string(10, ' ') + " 12.00    30.00     50.00     70.00     90.00    110.00    130.00 ");
  EXPECT_EQ(lines[4], Ruler("_", "|", "_", true));
  EXPECT_EQ(lines[5], "  0:00:10  |#");
  EXPECT_EQ(lines[6], "  0:00:20  |" + std::string(65, '#'));
  EXPECT_EQ(lines[7], "  0:00:30  |" + std::string(21, '#'));
  EXPECT_EQ(lines[8], "  0:00:40  |");
  EXPECT_EQ(lines[6].size(), lines[4].size() - 1);  // the last bar character under the extra tick
}

// Counts per character: the whole part of span / chartScale, one more when
// the scale (x 1.275, taken exactly) falls short of the span, then 6-9, 11-14
// and 16-19 rounded up; the ruler covers the size class's 63, 127 or 255 positions.
TEST_F(ChartTest, CountsPerCharacterAndRulerLength) {
  const struct {
    int chartScale;
    bool custom;
    int span;
    const char* firstLabel;
    size_t rulerLength;
  } cases[] = {
      {50, false, 200, "     4", 77},
      {50, true, 70, "     2", 78},     // 63.75 falls short of 70
      {50, false, 350, "    10", 77},   // 7 becomes 10
      {100, false, 1000, "    10", 141},
      {200, true, 510, "     2", 270},  // 200 x 2 x 1.275 is 510: not short
  };
  for (const auto& c : cases) {
    ChartSample f;
    f.printerOutput();
    ReportState& r = f.p.report;
    r.chartScale = c.chartScale;
    r.printableWidth = r.deviceLineWidth = 300;
    DataSet& d = f.p.data;
    d.unitsPerCount = 1;
    d.readingFormat = "######";
    d.readingFormatCode = 8;
    d.fullScaleCounts = c.span;
    d.customChartScale = c.custom;
    f.p.analysis.chartHighCounts = c.span;
    f.setReadings({8});
    PrintChart(f.p);
    const auto lines = f.printedLines();
    ASSERT_EQ(lines.size(), 7u) << c.span;
    EXPECT_EQ(lines[3].substr(8, 6), c.firstLabel) << c.span;
    EXPECT_EQ(lines[4].size(), c.rulerLength) << c.span;
  }
}

// The chart line (15 + chartArea) stays shorter than the printable width:
// chartLeft starts at the margin and is reduced, not below 0.
TEST_F(ChartTest, ChartLeftKeepsTheLineShorterThanThePrintableWidth) {
  const struct {
    int printable, margin, chartScale, chartLeft;
  } cases[] = {{80, 5, 50, 1}, {80, 0, 50, 0}, {150, 8, 100, 7}, {142, 8, 100, 0}};
  for (const auto& c : cases) {
    ChartSample f;
    f.printerOutput();
    ReportState& r = f.p.report;
    r.printableWidth = c.printable;
    r.outputMargin = c.margin;
    r.chartScale = c.chartScale;
    f.setReadings({8});
    PrintChart(f.p);
    const auto lines = f.printedLines();
    ASSERT_EQ(lines.size(), 7u) << c.printable;
    EXPECT_EQ(lines[4].find('_'), static_cast<size_t>(c.chartLeft)) << c.printable;
    EXPECT_EQ(lines[5].substr(0, static_cast<size_t>(c.chartLeft) + 12),
              std::string(static_cast<size_t>(c.chartLeft), ' ') + "  0:00:10  |")
        << c.printable;
  }
}

// Over-range readings are found with the offset taken off, and the bars are
// drawn from the readings without it.
TEST_F(ChartTest, OffsetTakenOffTheReadings) {
  printerOutput();
  p.data.offsetCounts = 8;
  setReadings({45, 263, 20, 255});
  PrintChart(p);
  const auto lines = printedLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "  0:00:10  |" + std::string(10, '#'));
  EXPECT_EQ(lines[6], "  0:00:20  | []");
  EXPECT_EQ(lines[7], "  0:00:30  | []");
  EXPECT_EQ(lines[8], "  0:00:40  |" + std::string(62, '#'));
}

// A title longer than the chart line gets no blanks, and the next line
// starts at the left edge.
TEST_F(ChartTest, AnOverlongTitleLine) {
  printerOutput();
  p.data.dataSetName = std::string(70, 'N');
  setReadings({8});
  PrintChart(p);
  const auto lines = printedLines();
  EXPECT_EQ(lines[0], "M133 " + std::string(70, 'N') + " 10 SecM95PPM Radon");
  EXPECT_EQ(lines[1], " ");
}

// A page change on the printer repeats the five heading lines.
TEST_F(ChartTest, APageChangeRepeatsTheHeading) {
  printerOutput();
  p.printerSetup.printerPageLines = 20;
  setReadings(Ramp(30));
  PrintChart(p);
  const auto lines = printedLines();
  ASSERT_EQ(lines.size(), 5u + 30 + 5 + 1);
  EXPECT_EQ(lines[5 + 15].substr(0, 9), "  0:02:40");  // the 16th row closes the page
  EXPECT_EQ(lines[5 + 16], "\f" + TitleLine());
  EXPECT_EQ(lines[5 + 18], OriginLine());
  EXPECT_EQ(lines[5 + 20], Ruler("_", "|", "_", false));
  EXPECT_EQ(lines[5 + 21].substr(0, 9), "  0:02:50");
  EXPECT_EQ(p.report.pageLinesUsed, 5 + 14);
  EXPECT_EQ(OutputChannel(p.report.channel).lineWidth(), 80);
}

// The screen pauses on the row above the last one; the stop key ends the
// chart after that row, another key goes on below a new heading.
TEST_F(ChartTest, TheStopKeyEndsTheChartAtAScreenPause) {
  const struct {
    const char* key;
    bool aborted;
  } cases[] = {{"s", true}, {"x", false}};
  for (const auto& c : cases) {
    ChartSample f;
    f.screenOutput();
    f.setReadings(Ramp(30));
    f.os.keys.press(c.key);
    PrintChart(f.p);
    EXPECT_EQ(f.p.report.outputAborted, c.aborted) << c.key;
    EXPECT_EQ(f.shownRow(23).substr(0, 9), "  0:03:00") << c.key;  // the 18th row
    EXPECT_EQ(f.shownRow(25), "M5M172") << c.key;
    if (c.aborted) {
      EXPECT_EQ(f.row(1), "") << c.key;
    } else {
      EXPECT_EQ(f.row(1), TitleLine()) << c.key;
      EXPECT_EQ(f.row(6).substr(0, 9), "  0:03:10") << c.key;
      EXPECT_EQ(f.row(17).substr(0, 9), "  0:05:00") << c.key;  // the last row
      EXPECT_EQ(f.row(18), "") << c.key;
    }
  }
}

}  // namespace
}  // namespace qm
