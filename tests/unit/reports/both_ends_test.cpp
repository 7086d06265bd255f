// Every report is written once, through the output channel: run to the
// screen and to the printer with the same data set and answers, the printed
// lines less the printer's codes are the screen's rows, line for line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "data/analyses.h"
#include "printing/analysis_runs.h"
#include "printing/report_run.h"
#include "reports/analysis_reports.h"
#include "reports/configuration_report.h"
#include "reports/console_report_screen.h"
#include "unit/reports/analysis_report_fixture.h"

namespace qm {
namespace {

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// One data set for every report: twelve readings 10 s apart with an
// over-range one, what the configuration report names, the results of the
// summary analyses, and marks for the table. The printer draws the chart
// with the screen's characters and sends real codes for the marks.
struct BothEnds : test::AnalysisReportFixture {
  BothEnds() {
    DataSet& d = p.data;
    d.idText1 = "Cellar north";
    d.idText2 = "Run 7";
    d.idText3 = "Probe B";
    d.transferDate = "12-20-2025";
    d.transferTime = "14:03:07";
    d.modelDesignation = "QM-7/2";
    d.shortReadingFormat = "#.##";
    d.fullScale = 10;
    d.totalTicks = 120;
    d.timeText1 = "0d 00:02:00";
    d.timeText2 = "12-20 14:01";
    d.timeText3 = "12-20 14:03";
    d.intervalTicksText = "10";
    d.levelValue = 1.5;
    d.durationHeading = "dd hh:mm:ss";
    d.overRangeFlag = true;
    setReadings({25, 255, 7, 30, 20, 40, 60, 80, 100, 120, 1, 2});
    p.report.reportTitle = "[ M87 ]";
    d.windowMarksValid = true;
    AnalysisResults& a = p.analysis;
    a.windowLength = 1;
    a.windowTicks = 10;
    a.maxSum = 120;
    a.minSum = 1;
    a.maxEnd = 10;
    a.minEnd = 11;
    a.maxAverage = AverageValue(120, 1, d.unitsPerCount);
    a.minAverage = AverageValue(1, 1, d.unitsPerCount);
    a.skippedCount = 2;
    a.skippedPercentText = " 17";
    a.resultValue = 2.25;
    a.windowStartText = "  0:00:00";
    a.windowEndText = "  0:01:50";
    a.barChart = true;
    p.printerSetup.chartPointChar = 249;
    p.printerSetup.chartBarChar = 220;
    p.printerSetup.markStartCode = "027,069";   // ESC E
    p.printerSetup.markStartCode2 = "027,052";  // ESC 4
    p.printerSetup.markEndCode = "027,070";     // ESC F
    p.printerSetup.markEndCode2 = "027,053";    // ESC 5
  }
};

// The printed lines without the codes: each ESC with the byte it takes, and
// any other control byte (a form feed).
std::vector<std::string> PrintedText(BothEnds& f) {
  static const std::regex codes("\x1b[\\s\\S]|[\\x00-\\x1f]");
  std::vector<std::string> lines = f.printedLines();
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // nothing after the last line end
  for (std::string& line : lines) line = Trimmed(std::regex_replace(line, codes, ""));
  return lines;
}

TEST(BothEnds, EveryReportWritesTheSameLinesOnTheScreenAndOnPaper) {
  const struct {
    const char* report;
    void (*write)(Program&);
    std::size_t lines;  // at the least, so that an empty report shows
  } cases[] = {
      {"configuration", ConfigurationReport, 22},
      {"table", PrintTable, 6},
      {"time-weighted average", PrintTimeWeightedAverage, 7},
      {"moving-window extremes", PrintWindowExtremes, 17},
      {"whole-data-set average", PrintWholeDataSetAverage, 7},
      {"chart", PrintChart, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    BothEnds screen;
    screen.screenOutput();
    c.write(screen.p);
    BothEnds paper;
    paper.printerOutput();
    c.write(paper.p);
    const std::vector<std::string> printed = PrintedText(paper);
    ASSERT_GE(printed.size(), c.lines);
    ASSERT_LT(printed.size(), 24u);  // the whole report on one screen, no pause
    for (std::size_t r = 0; r < printed.size(); ++r)
      EXPECT_EQ(screen.row(static_cast<int>(r) + 1), printed[r]) << "line " << r + 1;
  }
}

// The printing layer writes every report without the program's screen: with
// a ReportScreen that does nothing it sends the printer the bytes qmlink's
// own run sends with the console beside it, on a page more than half used,
// so that each page break and mark code counts. The analyses go through
// their runs, as the screens and a program without a screen call them, so
// their results are computed on each side from the readings.
TEST(BothEnds, EveryReportPrintsTheSameBytesWithoutTheScreen) {
  const struct {
    const char* report;
    void (*write)(Program&, ReportRun&);
  } cases[] = {
      {"configuration", [](Program&, ReportRun& r) { ConfigurationReport(r); }},
      {"table", [](Program&, ReportRun& r) { RunTable(r); }},
      {"time-weighted average", [](Program&, ReportRun& r) { RunTimeWeightedAverage(r); }},
      {"moving-window extremes",
       [](Program& p, ReportRun& r) { ASSERT_TRUE(RunWindowExtremes(r, p.data, p.analysis.windowLength, {})); }},
      {"whole-data-set average", [](Program&, ReportRun& r) { RunWholeDataSetAverage(r); }},
      {"chart", [](Program&, ReportRun& r) { RunChart(r, ChartKind::Bars); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    BothEnds qmlink, alone;
    for (BothEnds* f : {&qmlink, &alone}) {
      f->printerOutput();
      f->p.report.pageLinesUsed = 62;
    }
    ConsoleReportScreen console(qmlink.p);
    ReportRun onConsole = ReportRunOf(qmlink.p, console);
    c.write(qmlink.p, onConsole);
    ReportScreen none;
    Program& a = alone.p;
    ReportRun withoutScreen{a.data, a.report, a.messages, a.analysis, a.range, a.printerSetup, none};
    c.write(a, withoutScreen);
    EXPECT_EQ(alone.printedLines(), qmlink.printedLines());
    EXPECT_EQ(qmlink.printedLines().front().substr(0, 1), "\f");
    EXPECT_EQ(alone.p.report.pageLinesUsed, qmlink.p.report.pageLinesUsed);
  }
}

}  // namespace
}  // namespace qm
