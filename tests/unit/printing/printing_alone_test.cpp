// The printing layer without the program: the records, a printer port that
// keeps its bytes and a ReportScreen that does nothing. This test links the
// printing library and the core alone, so that a second program is seen to
// make a printer run of its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/analyses.h"
#include "platform/printer.h"
#include "printing/analysis_reports.h"
#include "printing/analysis_runs.h"
#include "printing/configuration_report.h"
#include "printing/output_channel.h"
#include "printing/printer_run.h"
#include "printing/report_geometry.h"
#include "printing/kept_printer.h"

namespace qm {
namespace {

// Twelve readings 10 s apart, one over range; every message n reads "M<n>".
// An 80-character printer at 10 per inch sends ESC @ to start and FF to end
// a run, and ESC E / ESC F around a marked cell.
struct PrintingRecords {
  PrintingRecords() {
    for (int n = 0; n < kMessageCapacity; ++n) messages.entries[n] = "M" + std::to_string(n);
    data.dataSetName = "CELLAR";
    data.idText1 = "Cellar north";
    data.idText2 = "Run 7";
    data.readingFormat = "##.###";
    data.readingFormatCode = 11;
    data.unitsPerCount = 0.05;
    data.overRangeCount = 255;
    data.ticksPerSecond = 1;
    data.intervalTicks = 10;
    data.intervalSeconds = 10;
    data.shortDurationHeading = "hh:mm:ss";
    data.currentTypeUnit = "PPM";
    data.currentTypeName = "Radon";
    data.readings = {25, 255, 7, 30, 20, 40, 60, 80, 100, 120, 1, 2, 0};  // and the element past the last
    data.readingCount = 12;
    data.lastReadingIndex = 11;
    range.windowEnd = 12;
    range.period = 1;
    range.periodText = "  0:00:10";
    printer.printerLineWidth = 80;
    printer.printerStartCode = "027,064";
    printer.printerEndCode = "012";
    printer.markStartCode = "027,069";
    printer.markEndCode = "027,070";
    report.printerOutput = true;
    PrinterGeometry(report, printer, false);
    port.open("LPT1:", {});
    OutputChannel(report.channel).openPrinter(port, report.deviceLineWidth);
  }
  ReportRun run() { return {data, report, messages, analysis, range, printer, screen}; }
  // The printed lines without their CR LF; what follows the last line end last.
  std::vector<std::string> lines() {
    OutputChannel(report.channel).flush();
    std::vector<std::string> found;
    const std::string& bytes = port.bytes();
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      found.push_back(bytes.substr(start, end - start));
    found.push_back(bytes.substr(start));
    return found;
  }

  DataSet data;
  ReportState report;
  MessageTable messages;
  AnalysisResults analysis;
  RangeSelection range;
  PrinterSetup printer;
  ReportScreen screen;
  KeptPrinter port;
};

struct PrintingAlone : ::testing::Test, PrintingRecords {};

// The run's start code and blank, the title centred on the 80 columns, the
// heading, 19 label lines exactly 80 wide, and the end code handed to the port.
TEST_F(PrintingAlone, AConfigurationReportIsAPrinterRunOfItsOwn) {
  BeginPrinterRun(report, printer);
  ConfigurationReport(run());
  EndPrinterRun(report, printer);
  EXPECT_EQ(port.bytes().substr(0, 3), "\x1b@ ");
  const std::vector<std::string> printed = lines();
  ASSERT_EQ(printed.size(), 23u);
  const std::string title = "[ Run 7M114 Cellar north ]";
  EXPECT_EQ(printed[0], "\x1b@ " + std::string(40 - 13, ' ') + title);
  EXPECT_EQ(printed[1], " ");
  EXPECT_EQ(printed[2], "M8 M10 ");
  EXPECT_EQ(printed[3], "M133" + std::string(80 - 4 - 6, '_') + "CELLAR");
  for (std::size_t n = 3; n < 22; ++n) EXPECT_EQ(printed[n].size(), 80u) << "line " << n + 1;
  EXPECT_EQ(printed[22], "\f");
  EXPECT_EQ(report.pageLinesUsed, 22);
}

// The table's rows on paper, the highest window's cell between the mark
// codes and every cell followed by the end code; two reports are parted by
// two lines, and a report that does not fit a page more than half used
// begins a new one.
TEST_F(PrintingAlone, ATableAfterAnotherReportMarksTheHighestWindow) {
  data.windowMarksValid = true;
  analysis.windowLength = 1;
  analysis.maxAverage = AverageValue(120, 1, data.unitsPerCount);
  analysis.minAverage = -1;
  report.reportTitle = "[ M87 ]";
  report.pageLinesUsed = 61;
  PrintTable(run());
  SeparateOutputs(report, printer.printerPageLines);
  const std::string E = "\x1b" "F";
  const std::vector<std::string> printed = lines();
  ASSERT_EQ(printed.size(), 8u);
  EXPECT_EQ(printed[0], "\f" + std::string(36, ' ') + "[ M87 ]");
  EXPECT_EQ(printed[2], "M8" + std::string(64, ' ') + "M152   0:00:10");
  EXPECT_EQ(printed[4], "  0:00:10   1.250" + E + " ******" + E + " ******" + E + "  1.500" + E + "  1.000" + E +
                            "  2.000" + E + "  3.000" + E + "  4.000" + E + "  5.000" + E + "\x1b" "E  6.000" + E +
                            " ");
  EXPECT_EQ(printed[5], "  0:01:50   0.050" + E + "  0.100" + E + " ");
  EXPECT_EQ(printed[6], "\n");  // the two lines that part it from the next report
  EXPECT_EQ(printed[7], "");
  EXPECT_EQ(report.pageLinesUsed, 4 + 1 + 2);  // the heading, the first row, the parting lines
}

// What each analysis's run leaves besides its printed report, as a program
// without a screen runs one report after another: the results, the title,
// the span the time-weighted average ended with, the window marks the next
// table finds, the chart kind. A stopped slide prints nothing and marks nothing.
TEST(PrintingAloneRuns, EachRunLeavesItsResultsForTheReportsAfterIt) {
  const auto never = [] { return false; };
  const struct {
    const char* run;
    bool printed;  // a report on paper besides the results
    std::function<void(PrintingRecords&, ReportRun&)> go;
    std::function<void(PrintingRecords&)> check;
  } cases[] = {
      {"table", true, [](PrintingRecords&, ReportRun& r) { RunTable(r); },
       [](PrintingRecords& f) { EXPECT_EQ(f.report.reportTitle, "[ M87 ]"); }},
      {"point chart", true,
       [](PrintingRecords& f, ReportRun& r) {
         f.analysis.barChart = true;
         RunChart(r, ChartKind::Points);
       },
       [](PrintingRecords& f) {
         EXPECT_TRUE(f.analysis.pointChart);
         EXPECT_FALSE(f.analysis.barChart);
       }},
      {"bar chart", true,
       [](PrintingRecords& f, ReportRun& r) {
         f.analysis.pointChart = true;
         RunChart(r, ChartKind::Bars);
       },
       [](PrintingRecords& f) {
         EXPECT_TRUE(f.analysis.barChart);
         EXPECT_FALSE(f.analysis.pointChart);
       }},
      // The over-range reading and the one after it left out: 478 counts in
      // the 10 kept, 2 of 12 left out.
      {"whole-data-set average", true, [](PrintingRecords&, ReportRun& r) { RunWholeDataSetAverage(r); },
       [](PrintingRecords& f) {
         EXPECT_FLOAT_EQ(f.analysis.resultValue, 0.05f * 47.8f);
         EXPECT_EQ(f.analysis.skippedCount, 2);
         EXPECT_EQ(f.analysis.skippedPercentText, " 16");
       }},
      // Readings 2 to 5, the over-range one before them not looked at: 97
      // counts over a period of 1.
      {"time-weighted average inside the data set", true,
       [](PrintingRecords& f, ReportRun& r) {
         f.range.windowStart = 2, f.range.windowEnd = 6;
         RunTimeWeightedAverage(r);
       },
       [](PrintingRecords& f) {
         EXPECT_DOUBLE_EQ(f.analysis.resultValue, 97 * 0.05);
         EXPECT_TRUE(f.analysis.endInside);
         EXPECT_EQ(f.analysis.windowStartText, "  0:00:20");
         EXPECT_EQ(f.analysis.windowEndText, "  0:01:00");
         EXPECT_EQ(f.range.windowEnd, 5);
         EXPECT_EQ(f.report.reportTitle, "[ M151 ]");
       }},
      // Readings 1 to 11, cut at the last: 453 counts over a period of 4, 2 of
      // the 11 left out; the span ends at the data set's last reading.
      {"time-weighted average past the last reading", true,
       [](PrintingRecords& f, ReportRun& r) {
         f.range.windowStart = 1, f.range.windowEnd = 20, f.range.period = 4;
         RunTimeWeightedAverage(r);
       },
       [](PrintingRecords& f) {
         EXPECT_DOUBLE_EQ(f.analysis.resultValue, 453 / 4.0 * 0.05);
         EXPECT_EQ(f.analysis.skippedPercentText, " 18");
         EXPECT_FALSE(f.analysis.endInside);
         EXPECT_EQ(f.analysis.windowStartText, "  0:00:10");
         EXPECT_EQ(f.analysis.windowEndText, "  0:02:00");
         EXPECT_EQ(f.range.windowEnd, 11);
       }},
      // Windows of 2 without a reading left out: the highest is 100 + 120,
      // ending before index 10, the lowest 1 + 2 at the end.
      {"moving-window extremes", true,
       [never](PrintingRecords& f, ReportRun& r) {
         f.data.customChartScale = true;
         EXPECT_TRUE(RunWindowExtremes(r, f.data, 2, never));
       },
       [](PrintingRecords& f) {
         const AnalysisResults& a = f.analysis;
         EXPECT_TRUE(f.data.windowMarksValid);
         EXPECT_FALSE(f.data.customChartScale);
         EXPECT_EQ(a.windowLength, 2);
         EXPECT_EQ(a.windowTicks, 20);
         EXPECT_EQ(a.maxSum, 220);
         EXPECT_EQ(a.maxEnd, 10);
         EXPECT_DOUBLE_EQ(a.maxAverage, 110 * 0.05);
         EXPECT_EQ(a.minSum, 3);
         EXPECT_EQ(a.minEnd, 12);
         EXPECT_EQ(a.skippedCount, 2);
         EXPECT_EQ(f.report.reportTitle, "[ M159 ]");
       }},
      // The stop is asked between blocks of windows: 600 readings make three.
      {"moving-window extremes stopped", false,
       [](PrintingRecords& f, ReportRun& r) {
         f.data.readings.assign(601, 10);
         f.data.readingCount = 600, f.data.lastReadingIndex = 599;
         f.range.windowEnd = 600;
         f.data.windowMarksValid = true;
         EXPECT_FALSE(RunWindowExtremes(r, f.data, 2, [] { return true; }));
       },
       [](PrintingRecords& f) {
         EXPECT_FALSE(f.data.windowMarksValid);
         EXPECT_EQ(f.report.reportTitle, "");
         EXPECT_EQ(f.lines(), std::vector<std::string>{""});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    PrintingRecords f;
    f.data.totalTicks = 120;
    f.data.fullScaleCounts = 200;
    ReportRun run = f.run();
    c.go(f, run);
    c.check(f);
    if (c.printed) {
      EXPECT_GT(f.lines().size(), 2u);
    }
  }
}

}  // namespace
}  // namespace qm
